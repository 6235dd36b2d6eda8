/*
 * Builds the page's widgets once and then keeps them in step with the controller's state. User
 * input from the search field, swatches, drop-down, list and add button goes to the controller,
 * whose updated signal comes back to refresh(), which pushes the state into the widgets. The
 * callbacks hold a guarded page pointer and test the controller as well, so a late call after
 * either is gone does nothing. The constructor has to make the widgets refresh() touches before
 * its own first call of it.
 */
#include "app/pages/com_service/notes/notes_page.h"

#include "app/pages/com_service/notes/note_swatch_row.h"
#include "app/pages/com_service/notes/notes_list.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/layout_slot.h"
#include "app/widgets/search_head.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The host's book reaches the controller only in the side form; a full page drops the argument and
// passes none. The route argument is read in both forms.
NotesPage::NotesPage(bool isSide, std::optional<qint64> bookId, std::optional<QColor> textColor, QWidget* parent)
    : QWidget(parent), _isSide(isSide), _textColor(textColor),
      _controller(
          new NotesController(RouteEx::getArg<qint64>(RouteMap::argBookId), isSide ? bookId : std::nullopt, this))
{
    setObjectName(u"notesPage"_s);
    QPointer<NotesPage> self(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (_isSide) {
        // The parameter hides the method of the same name, hence this->. The method already works
        // here because _textColor was set in the initialiser list.
        _search = new VnSearchBar(textColor.value_or(this->textColor()), u"搜索灵感"_s, [self](const QString& typed) {
            if (self && self->_controller)
                self->_controller->setSearchText(typed);
        });
        _search->setContentsMargins(12, 4, 12, 0);
        column->addWidget(_search);
    }
    // The row stays empty until the first refresh() lets rebuildBookDrop() fill it.
    _bookRow = new QWidget;
    auto* bookLine = new QVBoxLayout(_bookRow);
    bookLine->setContentsMargins(0, _isSide ? 4 : 8, 0, 0);
    column->addWidget(_bookRow);

    _filterHolder = new QWidget;
    auto* filterLine = new QVBoxLayout(_filterHolder);
    filterLine->setContentsMargins(0, 0, 0, 0);
    filterLine->addWidget(_filter = makeFilterRow());
    column->addWidget(_filterHolder);

    _model = new NotesModel(this);
    _delegate = new NoteCellDelegate(_isSide, this);
    _list = new NotesListView(_model, _delegate);
    connect(_list, &NotesListView::noteClicked, this, [self](const QModelIndex& index) {
        if (!self || !self->_controller)
            return;
        // noteAt() lends a pointer from the model, whose notes refresh() replaces, so the
        // controller is given a copy that outlasts such a change. The two handlers below do the
        // same.
        if (const NoteBox* note = self->_model->noteAt(index))
            self->_controller->editNote(NoteBox(*note));
    });
    connect(_list, &NotesListView::noteLongPressed, this, [self](const QModelIndex& index) {
        if (!self || !self->_controller)
            return;
        if (const NoteBox* note = self->_model->noteAt(index))
            self->_controller->onLongPressNote(NoteBox(*note));
    });
    connect(_list, &NotesListView::noteMenuRequested, this, [self](const QModelIndex& index, QPoint at) {
        if (!self || !self->_controller)
            return;
        // The position is in viewport coordinates, so the viewport goes along with it.
        if (const NoteBox* note = self->_model->noteAt(index))
            self->_controller->onRightTap(self->_list->viewport(), at, NoteBox(*note));
    });
    _empty = new RvEmptyView;
    _body = new QStackedWidget;
    _body->addWidget(_list);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    _add = new FloatingAddButton(u"新建灵感"_s);
    connect(_add, &QAbstractButton::clicked, this, [self] {
        if (self && self->_controller)
            self->_controller->onAddTap();
    });

    VnScaffoldOptions scaffold;
    scaffold.body = content;
    scaffold.floatingButton = _add;
    // The side form leaves _headSlot and _headLayout null, which refresh() tests before touching
    // the head bar.
    if (_isSide) {
        scaffold.backgroundColor = QColor(Qt::transparent);
    } else {
        _headSlot = new QWidget;
        _headLayout = new QVBoxLayout(_headSlot);
        _headLayout->setContentsMargins(0, 0, 0, 0);
        _headLayout->addWidget(buildHeadBar());
        scaffold.headBar = _headSlot;
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new VnScaffold(scaffold));

    connect(_controller, &platform::state::Controller::updated, this, &NotesPage::refresh);
    // Shows the state as it stands before the load, so the widgets are filled in once even if no
    // update arrives.
    refresh();
    // The notes load after the first frame.
    QTimer::singleShot(0, this, [self] {
        if (self && self->_controller)
            self->_controller->refreshData();
    });
}

// The host's colour wins. Without one the theme is asked at each call, so the result can differ
// after a switch of mode.
QColor NotesPage::textColor() const
{
    if (_textColor)
        return *_textColor;
    return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
}

// Needs _isSide and _controller to be set already. The theme colours are read once here and
// captured by value, so the row keeps them for its lifetime.
NoteSwatchRow* NotesPage::makeFilterRow()
{
    const bool dark = ThemeUtils::isDarkMode();
    NoteSwatchRow::Look look;
    look.size = 24;
    look.gap = _isSide ? 5 : 20;
    look.rowGap = 5;
    look.margins = QMargins(16, 12, 16, 12);
    look.checkSize = 16;
    look.border = dark ? QColor(Qt::white) : ThemeUtils::withOpacity(Qt::black, 0.45);
    // The condition reads (entry || dark): in light mode an entry with a colour gets a white check
    // and the one without a black check; in dark mode both are white.
    look.checkColor
        = [dark](const NoteSwatchRow::Entry& entry) { return entry || dark ? QColor(Qt::white) : QColor(Qt::black); };
    look.allLabelColor = dark ? QColor(Qt::white) : ThemeUtils::withOpacity(Qt::black, 0.5);
    look.fallback = QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
    QPointer<NotesPage> self(this);
    return new NoteSwatchRow(NotesController::filterColors(), _controller->state.filterColor, look,
                             [self](const NoteSwatchRow::Entry& entry) {
                                 if (self && self->_controller)
                                     self->_controller->setFilterColor(entry);
                             });
}

// Records in _headMode the mode the bar is built for; refresh() compares it with the state to
// decide whether a new bar is due.
QWidget* NotesPage::buildHeadBar()
{
    RvHeadBarOptions head;
    head.titleText = NotesController::kTitle;
    _headMode = _controller->state.mode;
    if (_headMode == TitleBarShowMode::search)
        head.mode = TitleBarShowMode::search;
    search_head::setUp(head, _controller.data(), &NotesController::setSearchText, &NotesController::startSearch,
                       &NotesController::cancelSearch, 24);
    return new RvHeadBar(head);
}

// Each argument is optional, and an absent one leaves the present colour or book as it is.
void NotesPage::setHost(std::optional<qint64> bookId, std::optional<QColor> textColor)
{
    if (textColor && textColor != _textColor) {
        // The search field and the drop-down take the colour when made.
        _textColor = textColor;
        // Emptied before the rebuild, so that syncIn() does not get the keys kept from the last
        // one.
        _bookKeys.clear();
        rebuildBookDrop();
    }
    // Compared with the book the page started on, not the one selected in the drop-down, so a host
    // repeating its id causes no reload.
    if (!bookId || !_controller || *bookId == _controller->state.initBookId)
        return;
    _controller->setHostBook(*bookId);
    QPointer<NotesPage> self(this);
    // The load waits for the event loop, so it runs after setHostBook() has taken effect and this
    // call has returned.
    QTimer::singleShot(0, this, [self] {
        if (self && self->_controller)
            self->_controller->refreshData();
    });
}

// Runs at each controller update and sets the widgets from the whole state, so it does not matter
// what changed. The head bar is the exception: it is replaced only when the mode differs, so
// typing, which leaves the mode alone, does not destroy the field being typed in.
void NotesPage::refresh()
{
    if (!_controller)
        return;
    const NotesState& state = _controller->state;
    // The head bar changes between its title and its search field.
    if (_headLayout && _headMode != state.mode)
        layout_slot::replace(_headLayout, buildHeadBar());
    _bookRow->setVisible(!state.searching());
    rebuildBookDrop();
    _filter->setChosen(state.filterColor);
    // Set ahead of the notes, so that cells laid out for the new list already mark the new search
    // text.
    _delegate->setSearchText(state.searchText);
    _model->setNotes(state.notes);
    // No notes and not loaded yet shows the blank list; no notes after the load shows the empty
    // view.
    _body->setCurrentWidget(state.loaded && state.notes.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}

void NotesPage::rebuildBookDrop()
{
    if (!_controller)
        return;
    QPointer<NotesPage> self(this);
    std::optional<QColor> ground;
    if (_isSide)
        ground = ThemeUtils::withOpacity(textColor(), 0.05);
    // The present drop-down and its keys go in and the one now in use comes back, so _books has to
    // be reassigned each time. ground stays unset on the full page; in the side form it is the
    // text colour at 5 %.
    _books = ChooseBookDropView::syncIn(
        _bookRow, _books, _bookKeys, _controller->state.books, _controller->state.selectBook,
        [self](const std::optional<WriteBookBox>& book) {
            if (self && self->_controller)
                self->_controller->chooseBook(book);
        },
        _isSide, ground);
}
