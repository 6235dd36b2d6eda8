/*
 * Runs the notes page: it keeps the page's choices in `state`, turns them into one query and
 * writes changes back through NoteDao. A new colour filter, search text or drop-down book sets its
 * field and then runs refreshData, which replaces the note list and calls update(). Stores end in
 * storeThen, which tells a failure and reloads while the page lives. The callbacks of the storing
 * dialogs may run after the page has gone, so they hold a QPointer to the controller and their own
 * copies of the note, the book id and the shared colour.
 */
#include "app/pages/com_service/notes/notes_controller.h"

#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/com_service/notes/note_swatch_row.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_count_util.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/rv_screen_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using platform::Status;

namespace notes_controller_detail {

// "2024/03/05 09:07" in the application's time zone.
QString formatTime(qint64 ms)
{
    return StrUtil::formatDatetimeYMDHm(QDateTime::fromMSecsSinceEpoch(ms, ToolsClock::timeZone()));
}

// The note's book for the details: none for no book or a book that is gone.
std::optional<WriteBookBox> bookOf(const NoteBox& note)
{
    // Book id 0 means the note is linked to no book, so there is nothing to look up.
    if (note.bookId == 0)
        return std::nullopt;
    auto book = WriteBookDao::getBookById(note.bookId);
    // A failed query ends as none just like a missing book, and detailLines then words both as
    // kBookGone.
    return book.ok() ? book.value() : std::nullopt;
}

} // namespace notes_controller_detail

const QStringList& NotesController::colors()
{
    static const QStringList list{u"#FF5E96F7"_s, u"#FF8578F6"_s, u"#FF70C497"_s, u"#FFF3AC54"_s,
                                  u"#FFED666B"_s, u"#FFBBBBBB"_s, u"#FF8D3F45"_s, u"#FF2E6C8E"_s,
                                  u"#FFFDC350"_s, u"#FF9C1F5E"_s, u"#FF56B2D6"_s, u"#FF30B76A"_s};
    return list;
}

QList<std::optional<QString>> NotesController::filterColors()
{
    // None goes first, so entry 0 is every colour and entry n is colors()[n - 1], 13 entries in
    // all.
    QList<std::optional<QString>> entries{std::nullopt};
    for (const QString& color : colors())
        entries.append(color);
    return entries;
}

NotesController::NotesController(std::optional<qint64> routeBookId, std::optional<qint64> hostBookId, QObject* parent)
    : RvPageController(parent)
{
    // The host's book wins over the route's, and that over the stored one: host none and route 7
    // give 7. With nothing stored the id is 0, no book. Only the id is set here; the notes come
    // with the first refreshData.
    state.initBookId = hostBookId.value_or(routeBookId.value_or(RvSpUtil::getInt(kLastBookKey, 0)));
}

void NotesController::storeThen(QPointer<NotesController> self, const Status& status)
{
    // The failure is told before the page is looked at, so it shows even when the page has gone.
    if (!status.ok())
        RvToast::showNormal(status.error());
    // The QPointer turns null once the controller is destroyed; isClosed covers a page that is
    // closed but not yet deleted.
    if (self && !self->isClosed())
        self->refreshData();
}

void NotesController::setHostBook(qint64 bookId)
{
    // Nothing is loaded or redrawn here: the new book shows only after a refreshData.
    state.initBookId = bookId;
    state.selectBook.reset();
}

void NotesController::refreshData()
{
    // This has to run before the notes are queried, as selectedBookId() is an argument of that
    // query. On failure the old notes stay in place.
    if (Status loaded = ChooseBookDropView::loadChoice(state.books, state.selectBook, state.initBookId); !loaded.ok()) {
        RvToast::showNormal(loaded.error());
        return;
    }
    // With no colour filter the query gets an empty colour string.
    auto notes = NoteDao::getAllNotesByPid(state.selectedBookId(), state.searching(),
                                           state.filterColor.value_or(QString()), state.searchText);
    if (!notes.ok()) {
        RvToast::showNormal(notes.error());
        return;
    }
    state.notes = std::move(notes).value();
    if (state.searching()) {
        // Each result names its book; the drop-down's list already holds every live book.
        QHash<qint64, QString> names;
        // Id 0 stands for no book, so it must not name a result.
        for (const WriteBookBox& book : state.books)
            if (book.id != 0)
                names.insert(book.id, book.name);
        // A note whose book is not in the list keeps the bookName it was loaded with.
        for (NoteBox& note : state.notes)
            if (note.bookId != 0 && names.contains(note.bookId))
                note.bookName = names.value(note.bookId);
    }
    // Reached only when both loads succeeded; the early returns leave the flag as it was.
    state.loaded = true;
    update();
}

void NotesController::chooseBook(const std::optional<WriteBookBox>& book)
{
    state.selectBook = book;
    // Choosing none clears the selection but keeps the id stored earlier.
    if (book)
        platform::ignoreResult(RvSpUtil::setInt(kLastBookKey, book->id),
                               "the page only reopens on another book when this is not stored");
    refreshData();
}

void NotesController::setFilterColor(const std::optional<QString>& color)
{
    state.filterColor = color;
    refreshData();
}

void NotesController::setSearchText(const QString& text)
{
    state.searchText = text;
    refreshData();
}

void NotesController::startSearch()
{
    // No query runs yet: the list stays as it is until setSearchText brings a text.
    state.mode = TitleBarShowMode::search;
    state.searchText.clear();
    update();
}

void NotesController::cancelSearch()
{
    // Dropping the text changes the query, so unlike startSearch this has to reload.
    state.mode = TitleBarShowMode::normal;
    state.searchText.clear();
    refreshData();
}

// ---- Adding and editing ---------------------------------------------------------------------------

void NotesController::onAddTap()
{
    if (RvMultiClickUtil::isMultiClick())
        return;
    *pickedColor = colors().first();
    // The colour is set before the dialog is built, because makeColorRow checks the swatch it
    // finds in pickedColor.
    showNoteDialog(u"新建灵感"_s, std::nullopt);
}

void NotesController::editNote(const NoteBox& note)
{
    if (RvMultiClickUtil::isMultiClick())
        return;
    *pickedColor = note.bgColor && !note.bgColor->isEmpty() ? *note.bgColor : colors().first();
    // A note without a colour starts on the first one, #FF5E96F7, and confirming the dialog stores
    // that colour even when no swatch was tapped.
    showNoteDialog(u"编辑灵感"_s, note);
}

QWidget* NotesController::makeColorRow(bool forNew)
{
    // Unlike filterColors there is no entry for none, so a choice in this row gives a real colour.
    QList<NoteSwatchRow::Entry> entries;
    for (const QString& color : colors())
        entries.append(color);
    NoteSwatchRow::Look look;
    // Twelve swatches of 32 with 11 gaps of 12 take 516 pixels, or 548 with the default side
    // margins, which is less than the dialog's 600.
    look.size = forNew ? 32 : 30;
    look.gap = 12;
    look.rowGap = 12;
    look.checkSize = 20;
    // The dialog's own copy: it keeps the pick when the page goes first.
    std::shared_ptr<QString> picked = pickedColor;
    // The choice is written through the shared string, which the dialog's confirm callback reads
    // later; the controller itself is not touched.
    return new NoteSwatchRow(entries, *picked, look, [picked](const NoteSwatchRow::Entry& entry) {
        if (entry)
            *picked = *entry;
    });
}

void NotesController::showNoteDialog(const QString& title, const std::optional<NoteBox>& editing)
{
    RvInputDialogOptions options;
    options.multiline = true;
    const double screen = RvScreenUtil::instance().isConfigured() ? RvScreenUtil::instance().screenHeight() : 800;
    // A screen util that is not configured counts as 800 high and so gives 8 lines; a screen below
    // 500 gives 6.
    options.maxLines = screen >= 500 ? 8 : 6;
    options.dialogWidth = 600;
    options.maxHeight = 400;
    options.barrierDismissible = false;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyText); };
    options.customWidgetsBelowInput = {makeColorRow(!editing)};
    if (editing)
        options.defValue = editing->content;
    QPointer<NotesController> self(this);
    const std::shared_ptr<QString> picked = pickedColor;
    const qint64 bookId = state.selectedBookId();
    RvDialog::showInputDialog(
        title,
        [self, picked, bookId, editing](const QString& text) {
            if (!editing) {
                storeThen(self, NoteDao::addNote(text, *picked, bookId));
                return;
            }
            // Starts from the note as it was when the dialog opened, so fields the dialog does not
            // show, such as the pin and the book, go to the store with those values.
            NoteBox note = *editing;
            note.bgColor = *picked;
            note.updateTime = ToolsClock::currentTimeMillis();
            note.content = text;
            storeThen(self, NoteDao::update(note));
        },
        options);
}

// ---- A note's menu ------------------------------------------------------------------------------

QList<NoteMenuEntry> NotesController::menuEntries(const NoteBox& shown)
{
    QPointer<NotesController> c(this);
    // A copy: the shown row goes with the next load.
    const NoteBox note = shown;
    // Binds a member function to the copied note and gives a call without arguments. Once the page
    // has closed, the call does nothing.
    auto run = [c, note](void (NotesController::*action)(const NoteBox&)) {
        return [c, note, action] {
            if (c && !c->isClosed())
                (c.data()->*action)(note);
        };
    };
    const bool done = note.isDone == 1;
    return {
        {u"复制"_s, u"copy"_s, run(&NotesController::copyNote)},
        {note.isTop == 1 ? u"取消置顶"_s : u"置顶"_s, u"sticky_note"_s, run(&NotesController::togglePin)},
        {u"关联作品"_s, u"inbox"_s, run(&NotesController::moveToBook)},
        {done ? u"标记为未完成"_s : u"标记为完成"_s, done ? u"check_box_blank"_s : u"check_box"_s,
         run(&NotesController::doneOrTodo)},
        {u"详细信息"_s, u"info"_s, run(&NotesController::showDetails)},
        {u"删除"_s, u"delete"_s, run(&NotesController::deleteNote)},
    };
}

void NotesController::onRightTap(QWidget* context, QPointF at, const NoteBox& note)
{
    QList<RightPopMenuData> items;
    for (const NoteMenuEntry& entry : menuEntries(note))
        items.append({entry.title, menuIcon(entry.icon), entry.action});
    showRightPop(context, at, items);
}

void NotesController::onLongPressNote(const NoteBox& note)
{
    const QList<NoteMenuEntry> entries = menuEntries(note);
    QVariantList labels;
    for (const NoteMenuEntry& entry : entries)
        labels.append(entry.title);
    QPointer<NotesController> self(this);
    RvDialog::showListDialog(labels, [self, entries](int index, const QVariant&) {
        // Labels and entries share one order, so the index fits both. An index outside the list
        // runs no action, yet the page still reloads.
        if (index >= 0 && index < entries.size())
            entries[index].action();
        if (self && !self->isClosed())
            self->refreshData();
    });
}

void NotesController::copyNote(const NoteBox& note)
{
    Tools::copyString(note.content);
    RvToast::showNormal(kCopied);
}

void NotesController::togglePin(const NoteBox& shown)
{
    NoteBox note = shown;
    // Only 1 counts as pinned, so any other value turns into 1. The update time moves too, and the
    // details then show the pinning as a change.
    note.isTop = note.isTop == 1 ? 0 : 1;
    note.updateTime = ToolsClock::currentTimeMillis();
    storeThen(this, NoteDao::update(note));
}

void NotesController::moveToBook(const NoteBox& note)
{
    // The dialog works on this copy, so a row index still means the same book after the page has
    // reloaded its own list.
    const QList<WriteBookBox> books = state.books;
    QPointer<NotesController> self(this);
    RvDialog::showReasonDialog(
        [self, books, note](int index) {
            if (index < 0 || index >= books.size())
                return;
            NoteBox moved = note;
            // Picking an entry with id 0 leaves the note without a book.
            moved.bookId = books[index].id;
            moved.updateTime = ToolsClock::currentTimeMillis();
            storeThen(self, NoteDao::update(moved));
        },
        450, [books](int index) { return books.value(index).name; }, u"选择作品"_s, int(books.size()));
}

void NotesController::doneOrTodo(const NoteBox& shown)
{
    NoteBox note = shown;
    note.isDone = note.isDone == 1 ? 0 : 1;
    note.updateTime = ToolsClock::currentTimeMillis();
    storeThen(this, NoteDao::update(note));
}

QStringList NotesController::detailLines(const NoteBox& note, const std::optional<WriteBookBox>& book)
{
    // Three cases: id 0 is no link, a found book gives its name, and an id without a book says
    // that it is gone.
    const QString bookText = note.bookId == 0 ? kNoBook : book ? book->name : kBookGone;
    return {
        u"关联作品："_s + bookText,
        u"字数(纯文字)："_s + QString::number(WriteTextCountUtil::textCount(note.content)),
        u"字数(带标点)："_s + QString::number(WriteTextCountUtil::charCount(note.content)),
        u"修改时间："_s + Tools::updateTimeText(note.updateTime, notes_controller_detail::formatTime(note.updateTime)),
        u"创建时间："_s + notes_controller_detail::formatTime(note.createTime),
    };
}

void NotesController::showDetails(const NoteBox& note)
{
    RvMsgDialogOptions options;
    options.title = u"灵感详细信息"_s;
    options.msgTextAlign = Qt::AlignLeft;
    options.btnText = u"我知道了"_s;
    // The book is read from the database at this moment instead of from state.books, which may be
    // older.
    RvDialog::showMsgDialog(detailLines(note, notes_controller_detail::bookOf(note)).join(u'\n'), options);
}

void NotesController::deleteNote(const NoteBox& note)
{
    RvConfirmDialogOptions options;
    options.title = kDeleteTitle;
    QPointer<NotesController> self(this);
    RvDialog::showConfirmDialog(
        kDeleteMessage, [self, note] { storeThen(self, NoteDao::deleteNote(note)); }, options);
}
