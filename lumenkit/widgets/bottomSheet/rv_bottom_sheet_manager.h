#pragma once
// Modal sheets that rise from the bottom of the window, opened on the global overlay host: an
// action list (at most 450 wide) and a titled sheet around any view (the whole window's width).
// Both also close by a click on the dimmed area or a drag down, which calls nothing.
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_data.h"

#include <QList>
#include <functional>

class QWidget;

class RvBottomSheetManager {
public:
    // Choosing row i closes the sheet first, then calls back with (i, its data); cancel only closes.
    static void showActionList(const QList<RvActionListData>& list,
                               std::function<void(int, const RvActionListData&)> callback,
                               const QString& title = QString());
    static void showBottomSheet(const QString& title, QWidget* content);
};
