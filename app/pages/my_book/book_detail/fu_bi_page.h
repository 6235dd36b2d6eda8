#pragma once
// The marks tab: the search bar and every mark of the book as a painted card, or the empty view
// telling how marks are made. The book detail page shows it without a colour; the editor's side
// tab "标记" gives its text colour. Both share the one registered FuBiController.
#include "app/pages/my_book/book_detail/fu_bi_controller.h"
#include "app/pages/my_book/book_detail/planning_tab_page.h"

#include <QPointer>

struct RightPopMenuData;
class FuBiListModel;
class FuBiTileDelegate;
class PlanningListView;

class FuBiPage : public PlanningTabPage {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("选中正文(6个字以上)右键可新建标记");

    explicit FuBiPage(PlanningTabHost host, QWidget* parent = nullptr);
    ~FuBiPage() override;

    FuBiController* controller() const { return _controller; }
    QList<RightPopMenuData> markMenu(const FuBiBox& mark);

    PlanningListView* markList() const { return _marks; }
    FuBiListModel* markModel() const { return _model; }
    FuBiTileDelegate* markDelegate() const { return _delegate; }


protected:
    PlanningTabController* tabController() const override { return _controller; }
    void refresh() override;

private:
    QPointer<FuBiController> _controller;
    PlanningListView* _marks = nullptr;
    FuBiListModel* _model = nullptr;
    FuBiTileDelegate* _delegate = nullptr;
};
