/*
 * Holds the bin page's search text, title mode and refresh stamp, and runs the purges of its menu.
 * Searching, closing the search and finishing a purge all end in onRefresh, which raises the stamp
 * and rebuilds the page. A purge goes from the menu value to its entry, then through a
 * confirmation to purgeConfirmed.
 */
#include "app/pages/com_service/recycle_bin/recycle_bin_controller.h"

#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <algorithm>

RecycleBinController::RecycleBinController(bool fromEdit, QObject* parent) : RvPageController(parent)
{
    state.fromEdit = fromEdit;
}

void RecycleBinController::onInit() { search(QString()); }

void RecycleBinController::search(const QString& text)
{
    state.searchText = text;
    onRefresh();
}

void RecycleBinController::onRefresh()
{
    // Two refreshes within one millisecond still differ, so the second one loads again.
    state.refreshStamp = std::max(Tools::currentTimeMillis(), state.refreshStamp + 1);
    update();
}

void RecycleBinController::startSearch()
{
    // Only the title bar changes here. The stamp stays, so the lists aren't asked to load until a
    // text is searched.
    state.mode = TitleBarShowMode::search;
    update();
}

void RecycleBinController::closeSearch()
{
    state.mode = TitleBarShowMode::normal;
    // Emptied before the refresh, so that the rebuild already sees no search text.
    state.searchText.clear();
    onRefresh();
}

void RecycleBinController::chooseMenu(const QString& value)
{
    // A value without an entry gives null and is ignored.
    if (const recycle_bin_purge::Entry* entry = recycle_bin_purge::entryOf(value))
        clear(entry->kind);
}

void RecycleBinController::clear(recycle_bin_purge::Kind kind)
{
    for (const recycle_bin_purge::Entry& entry : recycle_bin_purge::entries()) {
        if (entry.kind != kind)
            continue;
        QPointer<RecycleBinController> self(this);
        RvConfirmDialogOptions options;
        options.title = entry.menuText();
        RvDialog::showConfirmDialog(entry.message,
                                    [self, entry] {
                                        // The answer may come after the controller is gone. The
                                        // purge the user confirmed still runs then, using the
                                        // captured entry, but without refresh or toast.
                                        if (self) {
                                            self->purgeConfirmed(entry);
                                            return;
                                        }
                                        platform::ignoreResult(recycle_bin_purge::purge(entry.kind),
                                                               "the bin is closed: nothing is left to refresh");
                                    },
                                    options);
        // One dialog per call: the search stops at the first entry of the kind, and a kind without
        // an entry asks nothing.
        return;
    }
}

void RecycleBinController::purgeConfirmed(const recycle_bin_purge::Entry& entry)
{
    const platform::Status done = recycle_bin_purge::purge(entry.kind);
    // Refreshes after a failure too, so the lists show what the store holds now.
    onRefresh();
    RvToast::showNormal(done.ok() ? entry.toast() : kFailed);
}
