#pragma once
// The inspiration notes "灵感便签" of one book (or of none, book id 0 "未关联作品"): loads the books
// of the drop-down and the notes of the selected book, or with a search text the matching notes of
// every book each with its book's name; filters them by colour; adds and edits notes in an input
// dialog with a row of colours; copies, pins, links to a book, marks done, shows the details of
// and deletes a note from its right-click menu or its long-press list.
//
// A dialog still open when its page goes stores what it was answered with (the note it was opened
// for, the book selected then and the colour picked in it) and refreshes nothing; a store failure
// is told where the author acted and the list reloads.
#include "app/pages/com_service/notes/notes_state.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// One entry of a note's menu: the title, the icon of the right-click menu, the action.
struct NoteMenuEntry {
    QString title;
    QString icon;
    std::function<void()> action;
};

class NotesController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("灵感便签");
    static inline const QString kLastBookKey = QStringLiteral("last_select_book_of_note");
    static inline const QString kNoBook = QStringLiteral("未关联作品");
    static inline const QString kEmptyText = QStringLiteral("请输入内容~");
    static inline const QString kCopied = QStringLiteral("内容已复制到剪贴板~");
    static inline const QString kDeleteTitle = QStringLiteral("删除灵感");
    static inline const QString kDeleteMessage = QStringLiteral("确定删除该灵感么？(不可撤回)");
    static inline const QString kBookGone = QStringLiteral("作品不存在或已被删除");

    // The twelve note colours, in order.
    static const QStringList& colors();
    // The filter row: none (every colour) followed by the twelve.
    static QList<std::optional<QString>> filterColors();

    // `routeBookId`: the current route's "bookId"; `hostBookId`: the side panel's book, which
    // replaces it. Without either the book last chosen in the drop-down.
    NotesController(std::optional<qint64> routeBookId, std::optional<qint64> hostBookId, QObject* parent = nullptr);

    NotesState state;
    // The colour picked in the add or edit dialog; an open dialog shares it.
    std::shared_ptr<QString> pickedColor = std::make_shared<QString>();

    // The side panel's host shows another book: it is selected at the next load.
    void setHostBook(qint64 bookId);
    // Books and selection, then the notes.
    void refreshData();
    // The drop-down's choice, remembered for the next page.
    void chooseBook(const std::optional<WriteBookBox>& book);
    void setFilterColor(const std::optional<QString>& color);
    void setSearchText(const QString& text);
    void startSearch();
    void cancelSearch();

    // ---- Adding and editing ----------------------------------------------------------------
    void onAddTap();
    void editNote(const NoteBox& note);
    // The twelve swatches under the dialog's field; a tap picks one.
    QWidget* makeColorRow(bool forNew);

    // ---- A note's menu ---------------------------------------------------------------------
    // The six entries, in order, for the right-click menu and the long-press list.
    QList<NoteMenuEntry> menuEntries(const NoteBox& note);
    // The right-click menu at a point of `context`.
    void onRightTap(QWidget* context, QPointF at, const NoteBox& note);
    // The same entries as a list dialog; the page loads again after a choice.
    void onLongPressNote(const NoteBox& note);
    void copyNote(const NoteBox& note);
    void togglePin(const NoteBox& note);
    void moveToBook(const NoteBox& note);
    void doneOrTodo(const NoteBox& note);
    void showDetails(const NoteBox& note);
    // Asks first: the recycle bin has no list to bring a note back.
    void deleteNote(const NoteBox& note);

    // The five lines of the details dialog; `book` is the linked book when it exists.
    static QStringList detailLines(const NoteBox& note, const std::optional<WriteBookBox>& book);

private:
    // After a store: a failure is told; the page reloads when it still lives.
    static void storeThen(QPointer<NotesController> self, const platform::Status& status);
    void showNoteDialog(const QString& title, const std::optional<NoteBox>& editing);
};
