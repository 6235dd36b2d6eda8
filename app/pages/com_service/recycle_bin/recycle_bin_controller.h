#pragma once
// The recycle bin page's controller, registered while the page is open: the search over all lists,
// the refresh that makes every list load again, and the purges of the "more" menu, each asked for
// with a confirmation and followed by a refresh and a toast.
#include "app/pages/com_service/recycle_bin/recycle_bin_purge.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_state.h"
#include "lumenkit/page/rv_page_controller.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"

class RecycleBinController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kFailed = QStringLiteral("操作失败，请重试");

    explicit RecycleBinController(bool fromEdit, QObject* parent = nullptr);

    RecycleBinState state;
    RvTabBarPageViewController tabController;

    // Keeps the text and refreshes.
    void search(const QString& text);
    // A new stamp (the current time, always later than the last one), then a rebuild.
    void onRefresh();
    void startSearch();
    // Back to the title: the search text is emptied and the lists refresh.
    void closeSearch();

    // The "more" menu: the entry of the value asks, then purges.
    void chooseMenu(const QString& value);
    void clearChapter() { clear(recycle_bin_purge::Kind::chapter); }
    void clearGang() { clear(recycle_bin_purge::Kind::gang); }
    void clearCard() { clear(recycle_bin_purge::Kind::card); }
    void clearTimeLine() { clear(recycle_bin_purge::Kind::timeLine); }
    void clearRelation() { clear(recycle_bin_purge::Kind::relation); }
    void clearMindMap() { clear(recycle_bin_purge::Kind::mindMap); }
    void clearAll() { clear(recycle_bin_purge::Kind::all); }
    // The confirmed purge: runs it, refreshes and shows its toast ("操作失败，请重试" when it failed).
    void purgeConfirmed(const recycle_bin_purge::Entry& entry);

protected:
    void onInit() override;

private:
    void clear(recycle_bin_purge::Kind kind);
};
