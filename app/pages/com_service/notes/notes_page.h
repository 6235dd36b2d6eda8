#pragma once
// The inspiration notes page "灵感便签" in its two forms: the route "/NotesPage", a full page with
// a head bar (title, back, search) over the book drop-down, the colour filter and the notes as a
// grid; and the side panel of the editor's side tab "notes" and of the book detail page's tab
// "灵感", which starts on its host's book, draws in the host's text colour on a transparent ground
// and has a search field on top instead of a head bar, and shows the notes as a list. While a
// search text is set the drop-down is hidden. The "+" at the bottom right adds a note.
#include "app/pages/com_service/notes/notes_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class ChooseBookDropView;
class NoteCellDelegate;
class NoteSwatchRow;
class NotesListView;
class NotesModel;
class QStackedWidget;
class QVBoxLayout;
class VnSearchBar;
class FloatingAddButton;

class NotesPage : public QWidget {
    Q_OBJECT
public:
    // `bookId`: the host's book (side form); `textColor`: the side panel's text colour.
    NotesPage(bool isSide, std::optional<qint64> bookId = std::nullopt, std::optional<QColor> textColor = std::nullopt,
              QWidget* parent = nullptr);

    // The host shows another book or colour (side form).
    void setHost(std::optional<qint64> bookId, std::optional<QColor> textColor);

    NotesController* controller() const { return _controller; }
    bool isSide() const { return _isSide; }
    ChooseBookDropView* bookDrop() const { return _books; }
    QWidget* bookRow() const { return _bookRow; }
    NoteSwatchRow* filterRow() const { return _filter; }
    NotesListView* listView() const { return _list; }
    NotesModel* model() const { return _model; }
    QWidget* emptyView() const { return _empty; }
    QWidget* headSlot() const { return _headSlot; }
    VnSearchBar* searchBar() const { return _search; }
    FloatingAddButton* addButton() const { return _add; }

private:
    QWidget* buildHeadBar();
    void refresh();
    void rebuildBookDrop();
    QColor textColor() const;
    NoteSwatchRow* makeFilterRow();

    bool _isSide;
    std::optional<QColor> _textColor;
    QPointer<NotesController> _controller;
    QWidget* _headSlot = nullptr;
    QVBoxLayout* _headLayout = nullptr;
    TitleBarShowMode _headMode = TitleBarShowMode::normal;
    VnSearchBar* _search = nullptr;
    QWidget* _bookRow = nullptr;
    ChooseBookDropView* _books = nullptr;
    QStringList _bookKeys;
    QWidget* _filterHolder = nullptr;
    NoteSwatchRow* _filter = nullptr;
    NotesModel* _model = nullptr;
    NoteCellDelegate* _delegate = nullptr;
    NotesListView* _list = nullptr;
    QWidget* _empty = nullptr;
    QStackedWidget* _body = nullptr;
    FloatingAddButton* _add = nullptr;
};
