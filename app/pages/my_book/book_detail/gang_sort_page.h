#pragma once
// The outline sort page ("/GangSortPage"): head bar "大纲排序", the hint "按住右侧图标拖拽即可排序"
// and the folder's rows (folder or item icon and name) in a drag list; every drop is stored.
#include <QVariantMap>
#include <QWidget>

class GangSortController;
class RvPageBuilderBase;
class SortPageFrame;

class GangSortPage : public QWidget {
    Q_OBJECT
public:
    explicit GangSortPage(const QVariantMap& routeArgs, QWidget* parent = nullptr);

    GangSortController* controller() const;
    SortPageFrame* frame() const { return _frame; }

private:
    QWidget* buildView(GangSortController& controller);

    RvPageBuilderBase* _builder = nullptr;
    SortPageFrame* _frame = nullptr;
};
