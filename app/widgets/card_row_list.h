#pragma once
// A list of painted cards: no frame, selection or editing, per-pixel scrolling, hover tracking and a
// see-through viewport. A left click, Enter or Space on a row reports the row; a right click or the
// menu key reports it with the point (in the viewport) where its menu opens. A click counts only on
// the row's card (cardRect), so the gaps between cards report nothing.
#include <QListView>

class CardRowList : public QListView {
    Q_OBJECT
public:
    explicit CardRowList(QWidget* parent = nullptr);

    // Where the row's card lies in the viewport; the whole row unless a list says less.
    virtual QRect cardRect(int row) const;

Q_SIGNALS:
    void rowClicked(int row);
    void rowMenuRequested(int row, const QPoint& viewportPosition);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
