#pragma once
// "/ChapterSortPage": the chapters of one volume ("juanId"), reordered by dragging their handles
// and renumbered from the title bar's menu; every change is stored at once.
#include <QVariantMap>
#include <QWidget>

class ChapterSortController;
class RvPageBuilderBase;
class SortPageFrame;

class ChapterSortPage : public QWidget {
    Q_OBJECT
public:
    explicit ChapterSortPage(const QVariantMap& routeArgs, QWidget* parent = nullptr);

    ChapterSortController* controller() const;
    SortPageFrame* frame() const { return _frame; }

private:
    QWidget* buildView(ChapterSortController& controller);

    RvPageBuilderBase* _builder = nullptr;
    SortPageFrame* _frame = nullptr;
};
