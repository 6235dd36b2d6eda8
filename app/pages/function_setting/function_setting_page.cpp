/*
 * Builds the settings page and keeps it in step with its controller. The page builder hands the
 * controller to buildView, which makes the widget tree when there is none or the look has changed,
 * then runs refresh to write current values into the existing widgets. Row titles tie the parts
 * together: addRow and addSwitchRow register widgets under them, and storedSwitch maps a title to
 * its stored preference. Taps go to controller operations through guarded pointers, and signals
 * from the application and the home page lead back to the controller. makeView must have run
 * before refresh, because refresh uses the widget pointers it fills.
 */
#include "app/pages/function_setting/function_setting_page.h"

#include "app/my_app.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/pages/function_setting/global_font/global_font_controller.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/account_util.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_seek_bar.h"
#include "app/widgets/vn_setting_item_view.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "app/widgets/vn_small_btn.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <functional>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace function_setting_page_detail {

// These titles are more than display text: each is also the row's object name and its key in
// _rows, and for switch rows the key in _switches and the case tested by storedSwitch. Two rows
// with one title would overwrite each other in the lookups, so titles must stay distinct.
const QString kRowNightMode = u"深色模式"_s;
const QString kRowTheme = u"主题风格"_s;
const QString kRowFont = u"全局字体"_s;
const QString kRowBold = u"全局字体加粗"_s;
const QString kRowScale = u"全局字体缩放"_s;
const QString kRowAppLock = u"应用锁"_s;
const QString kRowAutoLock = u"切换到其他应用 30 秒后自动上锁"_s;
const QString kRowAutoTask = u"每日任务达标后自动领取奖励"_s;
const QString kRowAutoOpen = u"启动软件进入上次编辑的章节"_s;
const QString kRowModules = u"模块管理"_s;
const QString kRowBackup = u"数据云备份与多端同步设置"_s;
const QString kRowStorage = u"更换数据存储目录"_s;
const QString kRowShare = u"推荐给好友"_s;
const QString kRowAgreement = u"用户协议"_s;
const QString kRowPrivacy = u"隐私政策"_s;
const QString kRowUpdate = u"检查更新"_s;
const QString kRowAbout = u"关于"_s;

// A theme may leave a colour unset; the fallback then applies. Both are read as ARGB, so a
// fallback needs its alpha byte: 0xFF262626 is opaque, while 0x00262626 would be invisible.
QColor themeColor(const std::optional<QRgb>& value, QRgb fallback)
{
    return QColor::fromRgba(value.value_or(fallback));
}

QColor mainText()
{
    return themeColor(RvThemeManager::getCommonConfig().mainTextColor, 0xFF262626);
}

// Dark mode takes the light colour from ThemeUtils and ignores the theme's primary colour; the
// fallback blue matters only in light mode when the theme sets no primary colour.
QColor accent()
{
    return ThemeUtils::isDarkMode() ? QColor::fromRgba(ThemeUtils::getLightColor())
                                    : themeColor(RvThemeManager::getCommonConfig().primaryColor, 0xFF2584EC);
}

// The label is made without a parent, so the caller must put it into a layout or a widget that
// takes it over.
QLabel* label(const QString& text, int pixelSize, const QColor& color)
{
    auto* l = new QLabel(text);
    // Some texts come from outside the program, such as a font's file name; plain text keeps Qt
    // from reading angle brackets in them as rich text.
    l->setTextFormat(Qt::PlainText);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}


// The app lock has no flag of its own: it counts as on exactly when a code is stored. The app-lock
// switch, the lock-now button and the auto-lock row's visibility all follow from this one test.
bool hasLockCode()
{
    return !WriteSpUtil::getAppLockPwd().isEmpty();
}

// What the switch of a row shows: the stored value it stands for.
bool storedSwitch(const QString& title)
{
    if (title == kRowBold)
        return RvSpUtil::getBool(FunctionSettingController::kGlobalFontBold, false);
    if (title == kRowAppLock)
        return hasLockCode();
    if (title == kRowAutoLock)
        return WriteSpUtil::getAutoAppLock();
    // Unlike bold, this one defaults to true, so the switch shows on until a false value has been
    // stored.
    if (title == kRowAutoTask)
        return RvSpUtil::getBool(FunctionSettingController::kAutoGetTask, true);
    if (title == kRowAutoOpen)
        return WriteSpUtil::isAutoOpenLastChapter();
    // A title without a case above reads as off, so a new switch row needs its own case here or
    // refresh will keep setting it to off.
    return false;
}

// A row's tap: the controller's operation, while the controller is still there.
std::function<void()> whileAlive(QPointer<FunctionSettingController> c, void (FunctionSettingController::*op)())
{
    // The guarded pointer is copied into the closure and turns null when the controller is
    // destroyed; a tap arriving after that does nothing instead of calling into a deleted object.
    return [c, op] {
        if (c)
            (c->*op)();
    };
}

} // namespace function_setting_page_detail

using namespace function_setting_page_detail;

// Sets up the builder first, because the handlers connected afterwards reach the controller
// through it. The page is the context object of the connections, so Qt drops them when the page is
// destroyed. Without a root application or a registered home controller the matching connections
// are skipped and the page works on its own.
FunctionSettingPage::FunctionSettingPage(AppContext& context, QWidget* parent) : QWidget(parent), _context(context)
{
    setObjectName(u"functionSettingPage"_s);
    _builder = RvPageBuilder<FunctionSettingController>::fill(
        this, new FunctionSettingController(context), true, [this](FunctionSettingController& c) { return buildView(c); });
    _builder->ensureBuilt();
    // A theme or night mode changed elsewhere (the global-font page, the system's brightness)
    // shows at the root application's rebuild.
    if (auto* app = MyApp::instance()) {
        // The update leads back to buildView, which compares look keys, so a rebuild that changed
        // neither theme nor darkness only refreshes the values.
        connect(app, &MyApp::rebuilt, this, [this] {
            if (controller())
                controller()->update();
        });
    }
    // Choosing the settings module again counts afresh, as does a finished sync; the download
    // progress of the home page shows in the update row as it changes.
    if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>()) {
        // Module ids arrive as strings for every module chosen; only "4", the settings tab, starts
        // a recount here.
        connect(home, &HomeController::moduleChosen, this, [this](const QString& id) {
            if (id == u"4"_s && controller())
                controller()->resetCountOrUpdate();
        });
        // A sync that merged another device's data changes the totals.
        connect(home, &HomeController::editPageDataRefreshNeeded, this, [this] {
            if (controller())
                controller()->countQty();
        });
        // Progress can change many times during a download, so it is written straight into its
        // label rather than through an update of the whole page.
        home->state.updateProgress.watch(this, [this] {
            if (_progress && controller())
                _progress->setText(controller()->updateProgressText());
        });
    }
}

// _builder is held as the base type, which lets the header do without the template. The static
// cast is right only because the constructor fills the pointer with a builder of exactly this
// controller type; change both together.
FunctionSettingController* FunctionSettingPage::controller() const
{
    return static_cast<RvPageBuilder<FunctionSettingController>*>(_builder)->controller();
}

// Indexes follow the order in totalsCard: 0 works, 1 chapters, 2 words. Any other index gives
// null.
QWidget* FunctionSettingPage::totalTile(int index) const
{
    return index >= 0 && index < _tiles.size() ? _tiles.at(index) : nullptr;
}

VnSettingItemView* FunctionSettingPage::row(const QString& title) const
{
    return _rows.value(title);
}

// Null for a title that has no switch, such as the theme row; the lookup adds nothing to the hash.
VnSwitchButton* FunctionSettingPage::switchOf(const QString& title) const
{
    return _switches.value(title);
}

// Identifies the look the widgets were coloured for. Darkness is part of it because one theme id
// gives different colours in the two modes: "a/dark" and "a/light" are different looks.
QString FunctionSettingPage::lookKey() const
{
    return RvThemeManager::themeConfigId() + (ThemeUtils::isDarkMode() ? u"/dark"_s : u"/light"_s);
}

QWidget* FunctionSettingPage::buildView(FunctionSettingController& controller)
{
    // The colours are read as the widgets are made: another theme makes them anew.
    if (!_view || _builtLook != lookKey()) {
        // Read before makeView, which points _scroll at the new area. On the first build there is
        // no area yet and the position is 0.
        const int scrolled = _scroll ? _scroll->verticalScrollBar()->value() : 0;
        _view = makeView(controller);
        _builtLook = lookKey();
        // A scroll bar limits values to its range, and a new area has no full range before it is
        // laid out: setting 480 against a maximum of 0 would leave 0. The zero timer waits for the
        // event loop, and the guarded pointer covers an area replaced in the meantime.
        QPointer<QScrollArea> scroll(_scroll);
        QTimer::singleShot(0, this, [scroll, scrolled] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(scrolled);
        });
    }
    // Runs after a fresh build too, since several labels are created empty and get their text only
    // here.
    refresh(controller);
    return _view;
}

// Creates a row, registers it and appends it to the caller's list. The order of calls is the order
// in which the card receives the rows. An empty onTap is used where the trailing control does the
// work itself.
VnSettingItemView* FunctionSettingPage::addRow(QList<QWidget*>& rows, const QString& title, bool arrow,
                                               std::function<void()> onTap, QWidget* trailing)
{
    auto* item = new VnSettingItemView(title, arrow, std::move(onTap), trailing);
    item->setObjectName(title);
    _rows.insert(title, item);
    rows << item;
    return item;
}

VnSwitchButton* FunctionSettingPage::addSwitchRow(QList<QWidget*>& rows, const QString& title,
                                                  std::function<void()> onTap)
{
    // The switch only shows the value; a click anywhere on the row acts.
    // Made with its value, so that a new tab does not slide its switches into place.
    auto* toggle = new VnSwitchButton(storedSwitch(title));
    // Registering the switch is what makes refresh keep it current; no further code is needed for
    // its value.
    _switches.insert(title, toggle);
    addRow(rows, title, false, std::move(onTap), toggle);
    return toggle;
}

// Makes the whole tree from the cards up to the scaffold and replaces every widget pointer the
// page holds. The values shown afterwards come from refresh.
QWidget* FunctionSettingPage::makeView(FunctionSettingController& controller)
{
    // The old entries point to widgets of the previous view. _tiles matters most, as it is
    // appended to: without clearing, indexes 0 to 2 would still return the old tiles after a
    // rebuild.
    _rows.clear();
    _switches.clear();
    _tiles.clear();
    QPointer<FunctionSettingController> c(&controller);
    auto call = [c](void (FunctionSettingController::*op)()) { return whileAlive(c, op); };

    VnHeadButtonOptions lock;
    lock.tooltip = u"立即锁定(应用锁)"_s;
    lock.onTap = call(&FunctionSettingController::lockNow);
    _lockNow = new VnHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_lock.svg"_s, Qt::white, 22), lock);
    VnHeadButtonOptions full;
    full.tooltip = u"全屏/取消全屏"_s;
    full.onTap = call(&FunctionSettingController::toggleFullScreen);
    _fullScreen = new VnHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_fullscreen.svg"_s, Qt::white, 22), full);
    RvHeadBarOptions head;
    head.showBack = false;
    head.actions = QList<QWidget*>{_lockNow, _fullScreen};

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 60);
    column->setSpacing(0);
    column->addWidget(totalsCard(controller));
    column->addWidget(appearanceCard(controller));
    column->addWidget(dataCard(controller));
    column->addWidget(aboutCard(controller));
    // The stretch takes the spare height in a tall window, so the cards keep their own height at
    // the top.
    column->addStretch(1);

    _scroll = makePageScrollArea(body);

    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = _scroll;
    return new VnScaffold(options);
}

// Builds three equal tiles in one loop; the label and number arrays must stay in the same order,
// as position i pairs them.
QWidget* FunctionSettingPage::totalsCard(FunctionSettingController& controller)
{
    QPointer<FunctionSettingController> c(&controller);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QString labels[] = {u"总作品数"_s, u"总章节数"_s, u"总字数"_s};
    // Addresses of the member pointers, so the loop can assign the members that refresh later
    // writes to.
    QLabel** numbers[] = {&_bookCount, &_chapterCount, &_wordCount};
    for (int i = 0; i < 3; ++i) {
        auto* inner = new QWidget;
        auto* stack = new QVBoxLayout(inner);
        stack->setContentsMargins(0, 16, 0, 16);
        stack->setSpacing(6);
        *numbers[i] = label(u"0"_s, 20, mainText());
        (*numbers[i])->setAlignment(Qt::AlignCenter);
        auto* name = label(labels[i], 16, mainText());
        name->setAlignment(Qt::AlignCenter);
        stack->addWidget(*numbers[i]);
        stack->addWidget(name);
        auto* tile = new RvInkWell(inner);
        tile->setObjectName(labels[i]);
        // The works tile (0) has no tap action. Chapters (1) and words (2) both open the chapter
        // dialog, and the words tile alone also reacts to a long press.
        if (i > 0) {
            tile->setOnTap([c] {
                if (c)
                    c->showChapterQtyDialog();
            });
        }
        if (i == 2) {
            tile->setOnLongPress([c] {
                if (c)
                    c->resetTextAndCharCount(true);
            });
            tile->setToolTip(u"长按重新统计字数"_s);
        }
        _tiles << tile;
        line->addWidget(tile, 1);
    }
    return new VnCardView({row});
}

QWidget* FunctionSettingPage::appearanceCard(FunctionSettingController& controller)
{
    QPointer<FunctionSettingController> c(&controller);
    auto call = [c](void (FunctionSettingController::*op)()) { return whileAlive(c, op); };
    QList<QWidget*> rows;

    VnToggleStyle style;
    style.borderColor = accent();
    style.selectedBgColor = accent();
    style.selectedTextColor = Qt::white;
    style.textColor = mainText();
    style.fontSize = 14;
    QList<QWidget*> segments;
    // The order must match GlobalSetting's meaning in FunctionSettingState::nightMode: 0 system, 1
    // dark, 2 light. The chosen index goes unchanged to updateDeepMode.
    for (const QString& text : {u"系统"_s, u"常开"_s, u"常关"_s})
        segments << label(text, 14, mainText());
    _nightMode = new VnSingleToggleButtons(controller.state.nightMode, style, segments, [c](int index) {
        if (c)
            c->updateDeepMode(index);
    });
    // No tap action on the row, because the toggle buttons report the choice themselves.
    addRow(rows, kRowNightMode, false, {}, _nightMode);

    _themeName = label(QString(), 14, mainText());
    addRow(rows, kRowTheme, true, call(&FunctionSettingController::chooseTheme), _themeName);
    _fontName = label(QString(), 14, mainText());
    addRow(rows, kRowFont, true, call(&FunctionSettingController::goGlobalFont), _fontName);
    addSwitchRow(rows, kRowBold, call(&FunctionSettingController::toggleBold));

    // This starting configuration has a twin in refresh; a change to limits, unit or callback has
    // to be made in both places, or the next update undoes it.
    VnSeekBarConfig scale;
    scale.value = controller.state.scalePercent;
    scale.min = FunctionSettingController::kMinScalePercent;
    scale.max = FunctionSettingController::kMaxScalePercent;
    scale.unit = u"%"_s;
    scale.onChanged = [c](int percent) {
        if (c)
            c->setScalePercent(percent);
    };
    _scale = new VnSeekBar(scale);
    _scale->setFixedWidth(240);
    // The effect draws the bar at 70 percent opacity; setGraphicsEffect gives the widget ownership
    // of it.
    auto* faded = new QGraphicsOpacityEffect(_scale);
    faded->setOpacity(0.7);
    _scale->setGraphicsEffect(faded);
    auto* scaleBox = new QWidget;
    auto* scaleLine = new QHBoxLayout(scaleBox);
    scaleLine->setContentsMargins(0, 0, 0, 0);
    scaleLine->setSpacing(8);
    scaleLine->addWidget(_scale);
    scaleLine->addWidget(new VnSmallBtn(u"默认"_s, [c](bool) {
        if (c)
            c->resetScale();
    }));
    addRow(rows, kRowScale, false, {}, scaleBox);

    addSwitchRow(rows, kRowAppLock, call(&FunctionSettingController::onTapAppLock));
    addSwitchRow(rows, kRowAutoLock, call(&FunctionSettingController::toggleAutoAppLock));
    addSwitchRow(rows, kRowAutoTask, call(&FunctionSettingController::toggleAutoGetTask));
    addSwitchRow(rows, kRowAutoOpen, call(&FunctionSettingController::toggleAutoOpenChapter));
    return new VnCardView(rows);
}

QWidget* FunctionSettingPage::dataCard(FunctionSettingController& controller)
{
    QPointer<FunctionSettingController> c(&controller);
    auto call = [c](void (FunctionSettingController::*op)()) { return whileAlive(c, op); };
    QList<QWidget*> rows;
    addRow(rows, kRowModules, true, call(&FunctionSettingController::goModuleManage));
    // Created for every build and shown by refresh only while no backup account is configured.
    _backupMissing = label(u"（未配置）"_s, 14, QColor::fromRgba(0xFFEC403B));
    addRow(rows, kRowBackup, true, call(&FunctionSettingController::goDataBackup), _backupMissing);
    _storage = new RvElidedLabel(QString(), Qt::AlignRight | Qt::AlignVCenter);
    _storage->setObjectName(u"storageFolder"_s);
    _storage->setMinimumWidth(120);
    // The path label may grow into the free width of the row and shrinks to no less than 120
    // pixels.
    _storage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addRow(rows, kRowStorage, false, call(&FunctionSettingController::showChangeLocationDialog), _storage);
    return new VnCardView(rows);
}

QWidget* FunctionSettingPage::aboutCard(FunctionSettingController& controller)
{
    QPointer<FunctionSettingController> c(&controller);
    auto call = [c](void (FunctionSettingController::*op)()) { return whileAlive(c, op); };
    QList<QWidget*> rows;
    // pushToFriend is static, so this tap needs no guarded controller.
    addRow(rows, kRowShare, true, [] { FunctionSettingController::pushToFriend(); });
    addRow(rows, kRowAgreement, true, call(&FunctionSettingController::goAgreement));
    addRow(rows, kRowPrivacy, true, call(&FunctionSettingController::goPrivacy));
    // Version and download progress share one trailing box because a row accepts a single trailing
    // widget.
    auto* versionBox = new QWidget;
    auto* versionLine = new QHBoxLayout(versionBox);
    versionLine->setContentsMargins(0, 0, 0, 0);
    versionLine->setSpacing(8);
    _version = label(QString(), 14, mainText());
    _progress = label(QString(), 14, accent());
    versionLine->addWidget(_version);
    versionLine->addWidget(_progress);
    addRow(rows, kRowUpdate, true, call(&FunctionSettingController::checkUpdate), versionBox);
    addRow(rows, kRowAbout, true, call(&FunctionSettingController::goAbout));
    return new VnCardView(rows, 12, 0);
}

// Writes state and stored preferences into the widgets without making new ones, which keeps the
// scroll position. Every pointer used here must have been set by makeView.
void FunctionSettingPage::refresh(FunctionSettingController& controller)
{
    const FunctionSettingState& state = controller.state;
    _bookCount->setText(QString::number(state.bookCount));
    _chapterCount->setText(QString::number(state.chapterCount));
    _wordCount->setText(QString::number(state.wordCount));

    // Read once, so the lock-now button and the auto-lock row agree within one refresh.
    const bool locked = hasLockCode();
    _lockNow->setVisible(locked);
    _nightMode->setSelectedIndex(state.nightMode);
    _themeName->setText(ThemeUtils::getThemeName());
    _fontName->setText(GlobalFontController::currentFontText());
    VnSeekBarConfig scale;
    scale.value = state.scalePercent;
    scale.currentValue = state.scalePercent;
    scale.min = FunctionSettingController::kMinScalePercent;
    scale.max = FunctionSettingController::kMaxScalePercent;
    scale.unit = u"%"_s;
    QPointer<FunctionSettingController> c(&controller);
    scale.onChanged = [c](int percent) {
        if (c)
            c->setScalePercent(percent);
    };
    _scale->reconfigure(scale);

    for (auto it = _switches.cbegin(); it != _switches.cend(); ++it)
        it.value()->setValue(storedSwitch(it.key()));
    // The row is dereferenced without a null check and relies on appearanceCard adding it.
    // Auto-lock has no use without a code, so the row is hidden then.
    _rows.value(kRowAutoLock)->setVisible(locked);

    _backupMissing->setVisible(!AccountUtils::isBackupAccountConfig());
    // An unset folder shows as empty text. On Windows "D:/notes/" is displayed as "D:\notes\"; the
    // state keeps its own form.
    _storage->setText(QDir::toNativeSeparators(state.storageFolder.value_or(QString())));
    _storage->setToolTip(_storage->text());
    _version->setText(state.version);
    _progress->setText(controller.updateProgressText());
}
