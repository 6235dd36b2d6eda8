#pragma once
// "/JuanSortPage": the volumes of one book ("bookId"), reordered by dragging their handles
// and renumbered from the title bar's menu; every change is stored at once.
#include <QVariantMap>
#include <QWidget>

class JuanSortController;
class RvPageBuilderBase;
class SortPageFrame;

class JuanSortPage : public QWidget {
    Q_OBJECT
public:
    explicit JuanSortPage(const QVariantMap& routeArgs, QWidget* parent = nullptr);

    JuanSortController* controller() const;
    SortPageFrame* frame() const { return _frame; }

private:
    QWidget* buildView(JuanSortController& controller);

    RvPageBuilderBase* _builder = nullptr;
    SortPageFrame* _frame = nullptr;
};
