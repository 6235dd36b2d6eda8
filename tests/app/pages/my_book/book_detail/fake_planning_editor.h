#pragma once
// A chapter editor as the card and mark tabs see it: it records what it was asked.
#include "app/pages/my_book/book_detail/planning_editor.h"

#include <QList>

class FakePlanningEditor : public PlanningEditor {
public:
    void showNoChapter() override { ++noChapters; }
    void updateCardHighlight() override { ++cardHighlights; }
    void editCard(const CardBox& card) override { editedCards.append(card.id); }
    void updateBiaoJi(bool needUpdate) override { markUpdates.append(needUpdate); }
    void editBiaoJi(const FuBiBox& mark) override { editedMarks.append(mark.id); }
    void locationFuBi(const FuBiBox& mark) override { located.append(mark.id); }

    int noChapters = 0;
    int cardHighlights = 0;
    QList<qint64> editedCards;
    QList<bool> markUpdates;
    QList<qint64> editedMarks;
    QList<qint64> located;
};
