/*
 * Builds the pet page: a head bar, a panel with level, experience and food, and the pond filling
 * the rest. buildView makes the widgets on its first call and on every call copies the
 * controller's state into them through refresh. Taps go the other way, as callbacks to the
 * controller's methods, and no widget changes the state itself. The pond is driven by the
 * controller's own pond handle and is not part of refresh.
 */
#include "app/pages/com_service/tarro/my_tarro_page.h"

#include "app/pages/com_service/tarro/my_tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_level_rules.h"
#include "app/pages/com_service/tarro/tarro_view.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_horizontal_progress_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace my_tarro_page {

QColor textColor()
{
    return RvDialogParts::colorOr(RvThemeManager::getCommonConfig().mainTextColor, QColor(0xFF262626));
}

QLabel* rowLabel(const QString& text)
{
    auto* label = RvDialogParts::label(text, 14, textColor(), QFont::Normal, Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text keeps a value from being read as rich text, which a label otherwise detects by
    // itself.
    label->setTextFormat(Qt::PlainText);
    return label;
}

RvOutlineButton* smallButton(const QString& text, std::function<void()> onTap)
{
    RvOutlineButtonStyle style;
    style.fontSize = 12;
    style.verticalPadding = 4;
    style.horizontalPadding = 6;
    // Without a minimum width the two buttons of the food row stay as narrow as their texts.
    style.minWidth = 0;
    return new RvOutlineButton(text, std::move(onTap), style);
}

// The circle outline before the menu's one entry.
QWidget* circleIcon()
{
    // Handed to the menu entry as a function, so a widget is made when one is asked for instead of
    // being held ready here.
    return new VnSvgImage(u"assets/images/svg/ic_svg_circle_outline.svg"_s, textColor(), 20);
}

} // namespace my_tarro_page

namespace mtp = my_tarro_page;

MyTarroPage::MyTarroPage(AppContext& app, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"myTarroPage"_s);
    _builder = RvPageBuilder<MyTarroController>::fill(this, new MyTarroController(app), true,
                                                      [this](MyTarroController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

MyTarroController* MyTarroPage::controller() const
{
    // Valid because the constructor stores a builder of exactly this controller type.
    return static_cast<RvPageBuilder<MyTarroController>*>(_builder)->controller();
}

QWidget* MyTarroPage::buildView(MyTarroController& controller)
{
    // The widgets are kept between calls, so refresh must come after makeView: it uses the labels,
    // buttons and bar that are created there.
    if (!_view)
        _view = makeView(controller);
    refresh(controller);
    return _view;
}

// Creates the widgets without values; the level, experience and food labels stay empty until
// refresh fills them. The members set here are the ones refresh writes to.
QWidget* MyTarroPage::makeView(MyTarroController& controller)
{
    QPointer<MyTarroController> c(&controller);
    // Turns a controller method into a button callback that does nothing once the controller is
    // gone. The raw pointer is taken because a member pointer cannot be applied to a QPointer
    // directly.
    auto call = [c](void (MyTarroController::*operation)()) {
        return [c, operation] {
            if (c)
                (c.data()->*operation)();
        };
    };

    RvHeadBarOptions head;
    head.titleText = u"我的Tarro"_s;
    _headButtons = {
        new RvHeadButton(RvHeadButtonType::icon,
                         new VnSvgImage(u"assets/images/svg/ic_svg_ranking.svg"_s, QColor(Qt::white), 22),
                         [] { RouteMap::goTarroRankingPage(); }),
        new RvHeadButton(RvHeadButtonType::icon, new VnSvgImage(u"assets/images/svg/ic_svg_why.svg"_s, QColor(Qt::white)),
                         call(&MyTarroController::showWhy), MyTarroController::kWhyTitle),
    };
    RvPopMenuItemData custom;
    custom.text = u"自定义头部"_s;
    custom.imageWidget = mtp::circleIcon;
    // The handler below compares with this same value; another entry needs its own value and its
    // own branch there.
    custom.value = u"0"_s;
    _headButtons.append(new RvHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_more.svg"_s, QColor(Qt::white), 22),
                                         {custom},
                                         [c](int, const RvPopMenuItemData& entry) {
                                             if (c && entry.value == u"0"_s)
                                                 c->chooseCustomHead();
                                         }));
    head.actions = QList<QWidget*>(_headButtons.begin(), _headButtons.end());

    // The panel: three rows of a label, the value filling the row and the row's buttons.
    auto* panel = new QWidget;
    panel->setObjectName(u"tarroPanel"_s);
    // Without this the widget would not paint the window colour set in its palette.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window,
                     RvDialogParts::colorOr(RvThemeManager::getCommonConfig().cardBgColor, QColor(Qt::white)));
    panel->setPalette(palette);
    // Four columns: the label, the value, and two for buttons. The sign-in button and the
    // experience text span the last two, so their right edges line up with the feed button.
    auto* rows = new QGridLayout(panel);
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(6);
    // The value column takes all the spare width, which also stretches the experience bar.
    rows->setColumnStretch(1, 1);

    rows->addWidget(mtp::rowLabel(u"Tarro等级"_s), 0, 0);
    _level = mtp::rowLabel(QString());
    _level->setObjectName(u"tarroLevel"_s);
    rows->addWidget(_level, 0, 1);
    _sign = mtp::smallButton(u"一键签到"_s, call(&MyTarroController::onSignButton));
    _sign->setObjectName(u"tarroSign"_s);
    rows->addWidget(_sign, 0, 2, 1, 2, Qt::AlignRight | Qt::AlignVCenter);

    rows->addWidget(mtp::rowLabel(u"等级经验"_s), 1, 0);
    // The theme's accent colour, or the light colour when none is set, fills the bar; the same
    // colour at 40 percent opacity is its track.
    const QColor accent =
        QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(ThemeUtils::getLightColor()));
    _bar = new RvHorizontalProgressBar(8, 0, ThemeUtils::withOpacity(accent, 0.4), accent, 8);
    _bar->setObjectName(u"tarroExperienceBar"_s);
    // Only the vertical alignment is given, so the bar still fills its cell from side to side.
    rows->addWidget(_bar, 1, 1, Qt::AlignVCenter);
    _experience = mtp::rowLabel(QString());
    _experience->setObjectName(u"tarroExperience"_s);
    rows->addWidget(_experience, 1, 2, 1, 2, Qt::AlignRight | Qt::AlignVCenter);

    rows->addWidget(mtp::rowLabel(u"鱼粮"_s), 2, 0);
    _food = mtp::rowLabel(QString());
    _food->setObjectName(u"tarroFood"_s);
    rows->addWidget(_food, 2, 1);
    _claim = mtp::smallButton(u"领取"_s, call(&MyTarroController::onClaimButton));
    _claim->setObjectName(u"tarroClaim"_s);
    rows->addWidget(_claim, 2, 2, Qt::AlignRight | Qt::AlignVCenter);
    _feed = mtp::smallButton(u"投喂"_s, call(&MyTarroController::onFeedButton));
    _feed->setObjectName(u"tarroFeed"_s);
    rows->addWidget(_feed, 2, 3, Qt::AlignRight | Qt::AlignVCenter);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel);
    // The view works on the controller's pond handle, so pellets and head changes reach it without
    // passing through this page.
    _pond = new TarroView(&controller.tarro());
    // The stretch gives the pond all the height the panel leaves.
    column->addWidget(_pond, 1);

    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = body;
    return new VnScaffold(options);
}

void MyTarroPage::refresh(MyTarroController& controller)
{
    const MyTarroState& state = controller.state;
    _level->setText(TarroLevelRules::levelText(state.level));
    // After today's sign-in only the text changes: the button can still be tapped, and
    // onSignButton ignores the tap.
    _sign->label()->setText(state.canSign ? u"一键签到"_s : u"今日已签到"_s);
    // Hidden until the state is marked as loaded, since before that canSign says nothing about
    // today. The feed button waits likewise, while the claim button stays in view throughout.
    _sign->setVisible(state.loaded);
    // The bar is kept within its range whatever the state holds: 120 is shown as 100 and -5 as 0.
    _bar->setProgress(std::clamp(state.percent, 0.0, 100.0));
    _experience->setText(TarroLevelRules::experienceText(state));
    _food->setText(QString::number(state.food) + u" g"_s);
    _feed->setVisible(state.loaded);
}
