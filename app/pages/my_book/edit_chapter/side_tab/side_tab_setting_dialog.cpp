/*
 * Opens a dialog around a TabSettingView, with its height taken from the parent's window.
 */
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_setting_dialog.h"

#include "app/pages/my_book/edit_chapter/side_tab/tab_setting_view.h"
#include "lumenkit/utils/dialog_util.h"

#include <QWidget>
#include <algorithm>

void openSideTabSettingDialog(QWidget* parent, TabConfigStore& store, std::function<void()> onChanged)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    // A window 300 high leaves at most 100 here, which the builder below raises to 160. Without a
    // parent the maximum applies.
    const int height = window ? std::min(window->height() - 200, TabSettingView::kMaxHeight) : TabSettingView::kMaxHeight;
    RvCustomDialogOptions options;
    options.title = QStringLiteral("自定义边栏");
    options.width = TabSettingView::kDialogWidth;
    options.isShowLeft = false;
    options.isShowRight = false;
    options.customTopPadding = 16;
    options.customBottomPadding = 20;
    // The builder keeps this pointer and the view works on the same store, so the store must
    // outlive the dialog.
    TabConfigStore* target = &store;
    RvDialog::showCustomDialog([target, height, onChanged = std::move(onChanged)]() -> QWidget* {
        auto* view = new TabSettingView(*target, onChanged);
        // A window too low for the dialog still gets a body that shows a header and a row.
        view->setFixedHeight(std::max(height, 160));
        return view;
    }, options);
}
