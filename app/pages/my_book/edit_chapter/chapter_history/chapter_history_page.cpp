/*
 * Builds the page's widgets once and afterwards only refills them from the controller's state.
 * Clicks and switches go to the controller, which changes the state and triggers a rebuild; that
 * comes back through buildView() to refresh(), which fills the list and then the right pane. Row
 * numbers from the list are used directly as indexes into state.versions, so both must keep the
 * same order. Closing the page and scrolling to the end arrive as queued signals.
 */
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_page.h"

#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_controller.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_list.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/select_text.h"
#include "app/widgets/vn_diff_text.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_switch_button.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "platform/state/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace chapter_history_page_detail {

// A route without these arguments gives chapter id 0 and an empty text to compare with.
ChapterHistoryController* controllerOfRoute()
{
    return new ChapterHistoryController(RouteEx::getArgOrParams<qint64>(RouteMap::argChapterId).value_or(0),
                                        RouteEx::getArgOrParams<QString>(RouteMap::argCurText).value_or(QString()));
}

QWidget* headIcon(const QString& name, const QString& tooltip, std::function<void()> onTap)
{
    VnHeadButtonOptions options;
    options.tooltip = tooltip;
    options.size = QSize(32, 32);
    options.onTap = std::move(onTap);
    return new VnHeadButton(new VnSvgImage(u"assets/images/svg/"_s + name, Qt::white, 20), options);
}

// Type 1 shows the character count; any other value shows the text count.
QString countText(const WriteChapterHistoryBox& box, qint64 countType)
{
    return QString::number(countType == 1 ? box.charCount : box.textCount) + u"字"_s;
}

// The thumb is translucent, so it suits whatever lies beneath it: alpha 102 of 255 is 40% white in
// dark mode, 51 is 20% black otherwise.
QString scrollBarStyle()
{
    const QString thumb = ThemeUtils::isDarkMode() ? u"rgba(255,255,255,102)"_s : u"rgba(0,0,0,51)"_s;
    return u"QScrollBar:vertical{background:transparent;width:8px;margin:0}"
           "QScrollBar::handle:vertical{background:%1;border-radius:4px;min-height:24px}"
           "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0}"
           "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent}"_s.arg(thumb);
}

} // namespace chapter_history_page_detail

using namespace chapter_history_page_detail;

// Building at once fills the widget pointers before the constructor returns; showsEmptyList() and
// showsEmptyPane() use them without a null check.
ChapterHistoryPage::ChapterHistoryPage(ChapterHistoryController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"chapterHistoryPage"_s);
    _builder = RvPageBuilder<ChapterHistoryController>::fill(
        this, controller ? controller : controllerOfRoute(), true,
        [this](ChapterHistoryController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

// The cast holds because _builder is only set from RvPageBuilder<ChapterHistoryController>::fill()
// in the constructor.
ChapterHistoryController* ChapterHistoryPage::controller() const
{
    return static_cast<RvPageBuilder<ChapterHistoryController>*>(_builder)->controller();
}

bool ChapterHistoryPage::showsEmptyList() const
{
    return _body->currentWidget() == _emptyList;
}

bool ChapterHistoryPage::showsEmptyPane() const
{
    return _pane->currentWidget() == _emptyPane;
}

// Later calls return the same view after a refresh, so the signals are connected once and the
// widgets keep their own state, such as the scroll position.
QWidget* ChapterHistoryPage::buildView(ChapterHistoryController& controller)
{
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<ChapterHistoryController> c(&controller);
    // Closed on the next turn: the dialog's button that chose is still being delivered.
    connect(
        &controller, &ChapterHistoryController::closeRequested, this,
        [this](const QVariant& result) { platform::state::Navigator::back(this, result); }, Qt::QueuedConnection);
    // After the rebuild that shows the new version has laid it out.
    connect(
        &controller, &ChapterHistoryController::scrollToEndRequested, this,
        [this] {
            // The maximum is read inside the timer, not before it, because the scroll bar's range
            // changes only when the new text has been laid out.
            QTimer::singleShot(0, this, [this] { _scroll->verticalScrollBar()->setValue(_scroll->verticalScrollBar()->maximum()); });
        },
        Qt::QueuedConnection);

    _setting = headIcon(u"iv_svg_setting.svg"_s, u"修改最大保留版本数"_s, [c] {
        if (c)
            c->showSettingMaxQtyDialog();
    });
    _help = headIcon(u"iv_svg_question.svg"_s, u"历史版本功能说明"_s, [c] {
        if (c)
            c->showWhy();
    });
    // The selection is looked up at the moment of the click, so the button follows the list
    // without being told of each change.
    _restore = headIcon(u"ic_svg_history.svg"_s, u"恢复选中版本"_s, [c] {
        if (c && c->state.selected())
            c->restore(*c->state.selected());
    });
    RvHeadBarOptions head;
    head.titleText = u"历史版本"_s;
    head.actions = QList<QWidget*>{_setting, _help, _restore};

    _emptyList = new RvEmptyView;
    _list = new ChapterHistoryList;
    _list->setFixedWidth(kListWidth);
    // The row is checked against the current state before it is turned into an id.
    connect(_list, &ChapterHistoryList::rowClicked, this, [c](int row) {
        if (c && row >= 0 && row < c->state.versions.size())
            c->selectVersion(c->state.versions.at(row).box.id);
    });
    connect(_list, &ChapterHistoryList::rowMenuRequested, this, &ChapterHistoryPage::openRowMenu);

    _split = new QWidget;
    auto* row = new QHBoxLayout(_split);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(0);
    row->addWidget(_list);
    row->addWidget(buildPane(controller), 1);

    _body = new QStackedWidget;
    _body->addWidget(_emptyList);
    _body->addWidget(_split);

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = _body;
    _view = new VnScaffold(scaffold);
    // Needs the list, the stack and the pane's widgets, so it comes after all of them are made.
    refresh(controller);
    return _view;
}

// Creates the widgets that showVersion() fills, with the plain text and the difference in one
// scrolled column, where only one of them is visible at a time.
QWidget* ChapterHistoryPage::buildPane(ChapterHistoryController& controller)
{
    QPointer<ChapterHistoryController> c(&controller);
    _emptyPane = new RvEmptyView(u"点击选中历史版本"_s);

    auto* note = new QLabel(u"*和本地版本对比，红线为删除的内容，绿背景为新增的内容"_s);
    QFont noteFont = note->font();
    noteFont.setPixelSize(14);
    note->setFont(noteFont);
    note->setStyleSheet(u"color:#999999"_s);
    note->setWordWrap(true);
    // The switch only reports to the controller; its position is set again from state.compare at
    // each refresh.
    _compare = new RvSwitchButton(controller.state.compare, [c](bool on) {
        if (c)
            c->setCompare(on);
    });
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 8, 16, 8);
    topRow->addWidget(note, 1);
    topRow->addWidget(_compare);

    const auto& theme = RvThemeManager::getCommonConfig();
    const QColor text = QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626));
    _title = new QLabel;
    QFont titleFont = SelectText::textFont(_title->font());
    titleFont.setPixelSize(20);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    _title->setFont(titleFont);
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    // Plain text keeps a title that contains markup, such as "<b>", as it was typed.
    _title->setTextFormat(Qt::PlainText);
    _title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // HexArgb writes the alpha first, as style sheets expect: the fallback colour becomes
    // "#ff262626".
    _title->setStyleSheet(u"color:%1"_s.arg(text.name(QColor::HexArgb)));
    _plain = new SelectText;
    _diff = new VnDiffText;
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(20, 16, 20, 24);
    columnLayout->setSpacing(16);
    columnLayout->addWidget(_title);
    columnLayout->addWidget(_plain);
    columnLayout->addWidget(_diff);
    // Takes up the spare height, so a short version stays at the top of the pane.
    columnLayout->addStretch(1);
    _scroll = new QScrollArea;
    _scroll->setWidget(column);
    // Makes the column follow the viewport's width, which lets the title wrap and leaves no need
    // for the horizontal bar turned off below.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the background filling of its widget on.
    column->setAutoFillBackground(false);
    _scroll->verticalScrollBar()->setStyleSheet(scrollBarStyle());

    _version = new QWidget;
    auto* versionLayout = new QVBoxLayout(_version);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->setSpacing(0);
    versionLayout->addWidget(top);
    versionLayout->addWidget(new RvDivider);
    versionLayout->addWidget(_scroll, 1);

    _pane = new QStackedWidget;
    _pane->addWidget(_emptyPane);
    _pane->addWidget(_version);
    return _pane;
}

// Runs at every rebuild. Rows are made in the order of state.versions, and the friendly times are
// worked out anew, so they move on with the clock even when no version changed.
void ChapterHistoryPage::refresh(ChapterHistoryController& controller)
{
    const ChapterHistoryState& s = controller.state;
    const qint64 countType = WriteSpUtil::getTextCountShowType();
    QList<ChapterHistoryRow> rows;
    rows.reserve(s.versions.size());
    for (const ChapterHistoryVersion& version : s.versions) {
        // Comparing the optional with an id is false when nothing is selected, so no row is marked
        // then.
        rows.append({version.box.id, version.box.title, version.label,
                     Tools::getFriendlyTimeSpanByNow(version.box.createTime), countText(version.box, countType),
                     s.selectedId == version.box.id});
    }
    _list->rowModel()->setRows(rows);
    _body->setCurrentWidget(s.versions.isEmpty() ? static_cast<QWidget*>(_emptyList) : _split);
    // Shown only while there is a version to restore.
    _restore->setVisible(s.selected() != nullptr);
    showVersion(controller);
}

// Fills the right pane from the state. The stack page and the switch are set each time, while the
// texts are set only when the version, the mode or the current text differs from what is shown.
void ChapterHistoryPage::showVersion(ChapterHistoryController& controller)
{
    const ChapterHistoryState& s = controller.state;
    const ChapterHistoryVersion* version = s.selected();
    _pane->setCurrentWidget(version ? _version : static_cast<QWidget*>(_emptyPane));
    _compare->setValue(s.compare);
    if (!version) {
        // Forgets the shown version, so the next one selected is filled in even if it has the same
        // id as before.
        _shownId = -1;
        return;
    }
    // After a refresh that selects the same version again, the texts are not set anew and the
    // reader's place in them is kept.
    if (_shownId == version->box.id && _shownCompare == s.compare && _shownCurText == s.curText)
        return;
    _shownId = version->box.id;
    _shownCompare = s.compare;
    _shownCurText = s.curText;
    _title->setText(version->box.title);
    _plain->setVisible(!s.compare);
    _diff->setVisible(s.compare);
    if (s.compare) {
        // The saved version goes in first and the current text second, so text found only in the
        // saved version counts as deleted and text found only in the chapter as new. The view not
        // in use is emptied, leaving one copy on the page.
        _diff->setTexts(s.selectedText, s.curText);
        _plain->clear();
    } else {
        _plain->setContent(s.selectedText);
        _diff->clear();
    }
}

void ChapterHistoryPage::openRowMenu(int row, const QPoint& position)
{
    ChapterHistoryController* c = controller();
    if (!c || row < 0 || row >= c->state.versions.size())
        return;
    // A copy, because the menu's actions run later and a refresh in between would leave a
    // reference into the list dangling.
    const ChapterHistoryVersion version = c->state.versions.at(row);
    QPointer<ChapterHistoryController> guard(c);
    const QList<RightPopMenuData> items{
        {u"恢复"_s, menuIcon(u"restore"_s), [guard, version] {
             if (guard)
                 guard->restore(version);
         }},
        {u"删除"_s, menuIcon(u"delete"_s), [guard, version] {
             if (guard)
                 guard->deleteRecord(version);
         }},
    };
    // The point is given relative to the list's viewport. Opening the menu does not select the
    // row; its actions work on the row that was clicked.
    showRightPop(_list->viewport(), QPointF(position), items);
}
