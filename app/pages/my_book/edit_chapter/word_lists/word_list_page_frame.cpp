/*
 * Shows a WordListController's list and turns clicks, drags and button presses into calls on it.
 * The constructor makes the widgets, of which only the delete button is later remade, and
 * refresh() copies the controller's state into them and chooses which are visible. Taps come
 * through an event filter on the list's viewport: a press notes its row, and a release over the
 * same row goes through clickRow() to the switch callback or to onTap(). The page around the frame
 * makes it at the first build and refreshes it at later ones.
 */
#include "app/pages/my_book/edit_chapter/word_lists/word_list_page_frame.h"

#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_checked_button.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace word_list_page_frame {

// Room under the last row, so that the floating "+" never hides it.
constexpr int kListBottomRoom = 88;

QColor batchBarColor()
{
    // Opaque white stands in when the theme sets no card colour. The bar reads the colour once,
    // when it is made; refresh() does not read it again.
    return QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
}

QColor frameTextColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

} // namespace word_list_page_frame

using namespace word_list_page_frame;

// Members are initialised in the order the header declares them. The delegate reads _options, so
// _options must stay declared before _delegate.
WordListPageFrame::WordListPageFrame(WordListController& controller, WordListFrameOptions options, QWidget* parent)
    : QWidget(parent), _controller(&controller), _options(std::move(options)), _model(new WordListRowModel(this)),
      _delegate(new WordListRowDelegate(_options.kind, _options.dividers, font(), this))
{
    QPointer<WordListController> c(&controller);
    // Wraps a controller method without arguments as a click handler that does nothing once the
    // controller is gone or closed. It captures the guarded pointer by value, because the handlers
    // outlive this constructor.
    auto run = [c](void (WordListController::*action)()) {
        return [c, action] {
            if (c && !c->isClosed())
                (c.data()->*action)();
        };
    };

    MoreButtonOptions moreOptions;
    moreOptions.moreWidget = new VnSvgImage(u"assets/images/svg/ic_svg_more.svg"_s, Qt::white, 22);
    moreOptions.tooltip = u"更多"_s;
    _more = createMoreButton({{kBatch, menuIcon(u"check_box_blank"_s), run(&WordListController::startBatchMode)}},
                             moreOptions);
    VnHeadButtonOptions closeOptions;
    closeOptions.tooltip = u"退出批量操作"_s;
    closeOptions.onTap = run(&WordListController::stopBatchMode);
    _close = new VnHeadButton(new RvGlyphIcon(RvGlyphIcon::Glyph::close, 18, Qt::white), closeOptions);
    RvHeadBarOptions head;
    head.titleText = _options.title;
    head.actions = QList<QWidget*>{_more, _close};
    _headBar = new RvHeadBar(head);

    _empty = new RvEmptyView;
    RvDragListOptions listOptions;
    // The column header is made for rule lists only; for the other kind _ruleHeader stays null, so
    // callers of ruleHeader() must expect that.
    if (_options.kind == WordListRowDelegate::Kind::rule)
        listOptions.header = _ruleHeader = _delegate->makeRuleHeader();
    // The handle goes in batch mode, and with it the drag.
    listOptions.hideDragIcon = [c](int) { return !c || c->batchMode(); };
    listOptions.bottomRoom = kListBottomRoom;
    _list = new RvDragListView(
        _model, _delegate, frameTextColor(), [](int) { return std::optional<double>(WordListRowDelegate::handleOffset()); },
        [c](int from, int to) {
            if (c && !c->isClosed())
                c->swap(from, to);
        },
        listOptions);
    // The viewport, not the list widget, receives the mouse and tooltip events, and their
    // positions are in its coordinates, which rowAt() relies on.
    _list->viewport()->installEventFilter(this);
    _body = new QStackedWidget;
    // The card stands apart from the head bar.
    _body->setContentsMargins(0, 12, 0, 0);
    _body->addWidget(_empty);
    _body->addWidget(_list);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_options.aboveList)
        layout->addWidget(_options.aboveList);
    // The stretch gives the body the height that the line above it and the batch bar leave, so the
    // list shrinks when the bar appears.
    layout->addWidget(_body, 1);
    layout->addWidget(_batchBar = makeBatchBar());

    _add = new FloatingAddButton(u"新增"_s);
    connect(_add, &QAbstractButton::clicked, this, run(&WordListController::addChar));

    VnScaffoldOptions scaffold;
    scaffold.headBar = _headBar;
    scaffold.body = column;
    scaffold.floatingButton = _add;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new VnScaffold(scaffold));
    // This must come last: refresh() touches the head buttons, the list, the batch bar and the
    // floating button without null checks.
    refresh();
}

QWidget* WordListPageFrame::makeBatchBar()
{
    auto* bar = new QWidget;
    // The name ties the style rule below to the bar itself; a rule without a selector would pass
    // the background on to the label and buttons inside.
    bar->setObjectName(u"wordListBatchBar"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#wordListBatchBar { background: %1; }"_s.arg(batchBarColor().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    _count = new QLabel;
    _count->setTextFormat(Qt::PlainText);
    _count->setStyleSheet(u"color: %1; font-size: 14px;"_s.arg(frameTextColor().name(QColor::HexArgb)));
    row->addWidget(_count);
    row->addStretch(1);
    // The holder keeps the delete button's place before the select-all button. A remade button
    // added straight to the row would land after it.
    _deleteHolder = new QWidget;
    auto* holder = new QHBoxLayout(_deleteHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_deleteHolder);
    // Nothing is picked yet, so the first button is grey. The holder and its layout must exist by
    // now, as the button is added to them.
    placeDeleteButton(true);
    QPointer<WordListController> c(_controller);
    RvCheckedButtonStyle check;
    check.textColor = frameTextColor();
    _selectAll = new RvCheckedButton(false, kSelectAll, kSelectAll,
                                     [c](bool) {
                                         if (c && !c->isClosed())
                                             c->selectAll();
                                     },
                                     check);
    row->addWidget(_selectAll);
    return bar;
}

// Called at each refresh with whether the count is zero. Going from 0 to 1 picked rows remakes the
// button, while going from 1 to 2 leaves it alone. The null check on _deleteButton lets the first
// call through, although _deleteGrey already starts as true.
void WordListPageFrame::placeDeleteButton(bool grey)
{
    // The button takes its colour when made: a change of the count that greys it or lights it
    // makes it anew.
    if (_deleteButton && grey == _deleteGrey)
        return;
    // On the first call this deletes null, which does nothing. Later, deleting the old button also
    // takes it out of the holder's layout, so the two never stand side by side.
    delete _deleteButton;
    _deleteGrey = grey;
    QPointer<WordListController> c(_controller);
    RvSmallButtonStyle style;
    style.fontSize = 13;
    style.horizontalPadding = 14;
    if (!grey)
        style.bgColor = QColor(0xFFF5222D);
    _deleteButton = new RvSmallButton(kDelete, grey,
                                      [c](bool isGrey) {
                                          if (!isGrey && c && !c->isClosed())
                                              c->confirmDelete();
                                      },
                                      style);
    _deleteHolder->layout()->addWidget(_deleteButton);
}

QString WordListPageFrame::countText(int count)
{
    return u"已选中 "_s + QString::number(count) + u" 条"_s;
}

void WordListPageFrame::refresh()
{
    if (!_controller)
        return;
    const WordListController& c = *_controller;
    const bool empty = c.count() == 0;
    const bool batch = c.batchMode();
    // Compared before the delegate takes the new mode; after setBatchMode() the two would always
    // be equal and the repaint below would be skipped.
    const bool batchChanged = batch != _delegate->batchMode();
    _delegate->setBatchMode(batch);
    _model->setRows(_options.rows ? _options.rows() : QList<WordListRow>{});
    // The batch mode is held by the delegate and is no part of the rows handed to the model, so a
    // change of mode asks for its own repaint.
    if (batchChanged)
        _list->viewport()->update();
    _body->setCurrentWidget(empty ? _empty : static_cast<QWidget*>(_list));
    _more->setVisible(!empty && !batch);
    _close->setVisible(!empty && batch);
    _batchBar->setVisible(!empty && batch);
    _count->setText(countText(c.selectedCount()));
    placeDeleteButton(c.selectedCount() <= 0);
    _selectAll->setChecked(c.allSelected());
    // Depends on the mode alone, so an empty list still offers the button. doDelete() leaves batch
    // mode before it reads the list again, so the button returns even when the last record was
    // deleted.
    _add->setVisible(!batch);
}

void WordListPageFrame::clickRow(int index, QPoint inRow)
{
    if (!_controller || _controller->isClosed() || index < 0 || index >= _controller->count())
        return;
    // The row's rectangle is moved to the origin because `inRow` is counted from the row's own
    // corner; the switch area is then computed in the same coordinates.
    const QRect row(QPoint(0, 0), _list->rowRect(index).size());
    if (_options.kind == WordListRowDelegate::Kind::rule && _options.onSwitch
        && _delegate->switchRect(row).contains(inRow)) {
        // Asks for the opposite of the state now shown. The model is not changed here; the row
        // shows the new state once a refresh brings it.
        _options.onSwitch(index, !_model->rows().at(index).enabled);
        return;
    }
    _controller->onTap(index);
}

// Gives −1 for a point on no row, such as the space below the last one.
int WordListPageFrame::rowAt(QPoint viewportPos) const
{
    for (int i = 0; i < _list->count(); ++i)
        if (_list->rowRect(i).contains(viewportPos))
            return i;
    return -1;
}

bool WordListPageFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _list->viewport())
        return QWidget::eventFilter(watched, event);
    // The list keeps the presses on its handles for the drag; what reaches the viewport is a tap
    // when it is let go over the row it pressed.
    if (event->type() == QEvent::ToolTip && _options.rowTooltip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (rowAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), _options.rowTooltip(), _list->viewport());
        else
            QToolTip::hideText();
        // The event ends here, so the list view's own tooltip handling does not run after it. Off
        // the rows, a tooltip left from a row is hidden.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press of another button, or one beside the rows, clears the remembered row, so the
        // release after it is no tap.
        _pressedRow = mouse->button() == Qt::LeftButton ? rowAt(mouse->position().toPoint()) : -1;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const int row = mouse->button() == Qt::LeftButton ? rowAt(at) : -1;
        // The remembered row is taken and cleared in one step, so one press gives at most one tap.
        // Pressing row 2 and releasing over row 3 compares 3 with 2 and does nothing.
        const int pressed = std::exchange(_pressedRow, -1);
        if (row >= 0 && row == pressed)
            clickRow(row, at - _list->rowRect(row).topLeft());
    }
    // Mouse events are only watched: they go on to the list after a tap was handled, too.
    return QWidget::eventFilter(watched, event);
}

// ---- The page ---------------------------------------------------------------------------------------

WordListPage::~WordListPage()
{
    // However the page goes (its back button, any other pop), the editor takes the list now.
    if (_controller && !_controller->isClosed())
        _controller->updateWords();
}

// Called at each build. `options` runs only at the first, so widgets made inside it, such as the
// line above the list, are made once. The controller of that first build is also the one the
// destructor tells.
QWidget* WordListPage::frameFor(WordListController& controller, const std::function<WordListFrameOptions()>& options)
{
    if (!_frame) {
        _controller = &controller;
        _frame = new WordListPageFrame(controller, options());
    } else {
        _frame->refresh();
    }
    return _frame;
}
