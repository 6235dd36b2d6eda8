/*
 * Puts the tabs of the name generator together and shows them as a page or in a dialog. The
 * controller lists the tab titles, and buildView creates a page for each kind and wraps the tab
 * view in a scaffold. Both walk NameTypeExtension::all(), so a title and its page share an index.
 * The dialog is the same widget built with `inDialog` set, which leaves the head bar out.
 */
#include "app/pages/com_service/name_helper/name_helper_page.h"

#include "app/pages/com_service/name_helper/name_kinds.h"
#include "app/pages/com_service/name_helper/random_name_page.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "platform/state/navigator.h"

#include <QApplication>

NameHelperController::NameHelperController(QObject* parent) : RvPageController(parent)
{
    for (const NameTypeInfo& kind : NameTypeExtension::all())
        state.tabs.append(TabDataEntity{.title = kind.label, .number = 0, .hideNumber = true});
}

NameHelperPage::NameHelperPage(bool inDialog, QWidget* parent) : QWidget(parent), _inDialog(inDialog)
{
    // The build callback reads _inDialog and sets _tabs, so the flag has to be initialised before
    // the builder is filled.
    _builder = RvPageBuilder<NameHelperController>::fill(this, new NameHelperController, true,
                                                         [this](NameHelperController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

QWidget* NameHelperPage::buildView(NameHelperController& controller)
{
    RvTabBarPageViewOptions options;
    options.tabs = controller.state.tabs;
    // Keep this loop in step with the one in the controller; skipping a kind in just one of them
    // would put pages under the wrong titles. Each page draws its first names as it is
    // constructed.
    for (const NameTypeInfo& kind : NameTypeExtension::all())
        options.pages.append(new RandomNamePage(kind.type));
    options.isScrollable = true;
    // Only dark mode replaces the tab text colours. They are captured by value, so the builder
    // keeps the colours read during this build.
    if (ThemeUtils::isDarkMode()) {
        const auto& theme = RvThemeManager::getCommonConfig();
        const QColor selected = QColor::fromRgba(theme.mainTextColor.value_or(0xFFFFFFFF));
        const QColor other = QColor::fromRgba(theme.secondaryTextColor.value_or(0xFF8C8C8C));
        options.textColorBuilder = [selected, other](IndicatorType, bool isSelected) { return isSelected ? selected : other; };
    }
    _tabs = new RvTabBarPageView(options);

    VnScaffoldOptions scaffold;
    if (!_inDialog) {
        RvHeadBarOptions head;
        head.titleText = kTitle;
        scaffold.headBar = new RvHeadBar(head);
    }
    scaffold.body = _tabs;
    return new PcScrollConfig(new VnScaffold(scaffold));
}

double nameHelperDialogInset()
{
    return RvThemeManager::getCommonConfig().titleBarHeight;
}

void showNameHelperDialog()
{
    // Without a root navigator the active window is used, which may be null; the dialog then keeps
    // the default size of its options.
    QWidget* window = platform::state::Navigator::root() ? platform::state::Navigator::root()->window()
                                                         : QApplication::activeWindow();
    RvCustomDialogOptions options;
    options.title = NameHelperPage::kTitle;
    if (window) {
        // Nearly the whole window, but clear of its title bar on every side: the window's own
        // buttons stay in sight and a click beside the sheet closes it.
        const double inset = nameHelperDialogInset();
        // The inset is taken off twice, once for either edge: a 1200 by 800 window with an inset
        // of 40 gives 1120 by 720.
        options.width = window->width() - 2 * inset;
        options.height = window->height() - 2 * inset;
    }
    options.expandContent = true;
    options.isShowLeft = false;
    options.isShowRight = false;
    options.isShowClose = true;
    options.customTopPadding = 12;
    options.customBottomPadding = 0;
    options.bgColor = QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
    RvDialog::showCustomDialog([] { return new NameHelperPage(true); }, options);
}
