/*
 * Drives the volume and chapter tree of one book. The tree in state.juanList is a loaded copy
 * without chapter texts; user actions mostly write to the store first, pass the answer through
 * failed(), and then reload with onRefresh. Actions that need an answer are split in two: one
 * method opens the dialog or page, and its callback, guarded by a QPointer, calls a second method
 * that does the work. Other pages are reached through _neighbours and open editors through
 * panes(), which have to save or let go of a chapter before its row is sorted or trashed.
 */
#include "app/pages/my_book/book_menu_controller.h"

#include "app/database/db_manager/chapter_placement.h"
#include "app/database/db_manager/data_access_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_import_flow.h"
#include "app/pages/my_book/list_numbering.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

using namespace Qt::StringLiterals;
using platform::Status;

namespace book_menu_controller_detail {

QString formatTime(qint64 ms)
{
    return Tools::updateTimeText(ms, StrUtil::formatDatetimeYMDHm(QDateTime::fromMSecsSinceEpoch(ms)));
}

void showDetail(const QString& title, const QString& message)
{
    RvMsgDialogOptions options;
    options.title = title;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(message, options);
}

// An input dialog for a name (an empty one is accepted); `then` runs on confirm while the
// controller lives.
void askName(BookMenuController* controller, const QString& title, const QString& placeHolder, const QString& value,
             std::function<void(BookMenuController&, const QString&)> then)
{
    RvInputDialogOptions options;
    options.placeHolder = placeHolder;
    options.defValue = value;
    QPointer<BookMenuController> self(controller);
    RvDialog::showInputDialog(
        title,
        [self, then](const QString& name) {
            if (self)
                then(*self, name);
        },
        options);
}

} // namespace book_menu_controller_detail

using namespace book_menu_controller_detail;

BookMenuController::BookMenuController(std::shared_ptr<BookMenuNeighbours> neighbours, PanesLookup panes,
                                       QObject* parent)
    : RvPageController(parent), _neighbours(std::move(neighbours)), _panes(std::move(panes))
{
    // A missing lookup is replaced here, so panes() can call _panes without testing it.
    if (!_panes)
        _panes = &OpenChapterPanes::ofOpenEditor;
}

// Looks the controller up anew on each call, so the answer follows what is registered then and may
// be null. The registry is held by reference and must outlive the returned function.
EditorChapterTree::Lookup BookMenuController::registeredIn(platform::state::Registry& registry)
{
    return [&registry]() -> EditorChapterTree* { return registry.findOrNull<BookMenuController>(); };
}

// Read from the context on each call and not kept here, so a changed order counts from the next
// call on.
bool BookMenuController::orderDesc()
{
    return DataAccessContext::current().bookOrderDesc();
}

OpenChapterPanes* BookMenuController::panes() const
{
    return _panes();
}

// The shared guard after a store call: true means the caller must stop. The failure is shown and
// the tree reloaded, which replaces loaded values that the store did not accept.
bool BookMenuController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    onRefresh();
    return true;
}

void BookMenuController::afterChapterWrite(const Status& written)
{
    if (failed(written))
        return;
    onRefresh();
}

// Each chapter is looked for in the four panes. letGo takes the chapter's id and not a pane, so
// one call is enough and the search stops at the first match. Without an open editor there is
// nothing to do.
void BookMenuController::letGoOfPanes(const QList<qint64>& chapterIds)
{
    OpenChapterPanes* open = panes();
    if (!open)
        return;
    using Pane = OpenChapterPanes::Pane;
    for (qint64 id : chapterIds) {
        for (Pane pane : {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft}) {
            if (open->chapterIdIn(pane) == id) {
                open->letGo(id);
                break;
            }
        }
    }
}

// ---- Loading and counts ------------------------------------------------------------------------

void BookMenuController::onRefresh()
{
    // 0 stands for no book, so there is nothing to load.
    if (bookId == 0)
        return;
    auto book = WriteBookDao::getBookById(bookId);
    // The tree shows names and counts: the chapters' text stays in the store (every write of the
    // tree goes to the rows as stored then).
    auto juans = WriteJuanDao::getAllByBookId(bookId, orderDesc(), WriteChapterDao::Text::Without);
    // Reports the error itself and does not use failed(), which calls onRefresh and would recurse
    // for as long as the read fails. The tree loaded before stays as it is.
    if (!book.ok() || !juans.ok()) {
        RvToast::showNormal(!book.ok() ? book.error() : juans.error());
        return;
    }
    // A book that is no longer stored counts as one that shows its volumes.
    state.hideJuan = book.value() && book.value()->hideJuan;
    state.juanList = std::move(juans).value();
    Q_EMIT treeLoaded();
    update();
}

// Joins the volumes in their loaded order, which is the order on screen; the search for
// neighbouring chapters relies on this. Volumes without a loaded chapter list are passed over.
QList<WriteChapterBox> BookMenuController::allChapters() const
{
    QList<WriteChapterBox> all;
    for (const WriteJuanBox& juan : state.juanList) {
        if (juan.chapters)
            all.append(*juan.chapters);
    }
    return all;
}

// The first figure sums charCount (with punctuation), the second textCount. Two chapters with
// 120/100 and 30/25 give {150, 125}.
std::pair<qint64, qint64> BookMenuController::getBookTextCount() const
{
    qint64 chars = 0, words = 0;
    for (const WriteJuanBox& juan : state.juanList) {
        for (const WriteChapterBox& chapter : juan.chapters.value_or(QList<WriteChapterBox>{})) {
            chars += chapter.charCount;
            words += chapter.textCount;
        }
    }
    return {chars, words};
}

// Changes the loaded copy only and stores nothing, so the counts last until the next reload brings
// the stored ones.
void BookMenuController::updateSelectionQty(qint64 chapterId, qint64 charCount, qint64 textCount)
{
    for (WriteJuanBox& juan : state.juanList) {
        if (!juan.chapters)
            continue;
        for (WriteChapterBox& chapter : *juan.chapters) {
            if (chapter.id == chapterId) {
                chapter.charCount = charCount;
                chapter.textCount = textCount;
            }
        }
    }
    update();
}

// Refreshes the detail page whichever book it shows; without one there is nothing to refresh.
void BookMenuController::updateBookInfo()
{
    if (_neighbours->bookDetailBookId())
        _neighbours->bookDetailGetBookDetail();
}

// The loaded flag is set before the write. If the write fails, failed() reloads the tree and the
// stored flag replaces it; success needs no reload.
void BookMenuController::setJuanExpanded(qint64 juanId, bool expand)
{
    for (WriteJuanBox& juan : state.juanList) {
        if (juan.id == juanId)
            juan.expand = expand;
    }
    if (failed(WriteJuanDao::updateJuanExpanded(juanId, expand)))
        return;
    update();
}

// ---- New chapters and volumes --------------------------------------------------------------------

void BookMenuController::addChapter(std::function<void(qint64)> callback, std::optional<WriteJuanBox> juanBox)
{
    // A detail page on the same book takes over the whole action, including the callback.
    if (_neighbours->bookDetailBookId() == bookId) {
        _neighbours->bookDetailAddChapter(juanBox ? std::optional<qint64>(juanBox->id) : std::nullopt,
                                          std::move(callback));
        return;
    }
    auto juans = WriteJuanDao::getAllByBookId(bookId, true, WriteChapterDao::Text::Without);
    if (failed(juans))
        return;
    if (juans.value().isEmpty()) {
        // With volumes on screen the user is asked to add one first. With volumes hidden they
        // could not see that one is missing, so a default volume is added and the list read again.
        if (!state.hideJuan) {
            RvToast::showNormal(kAddJuanFirst);
            return;
        }
        if (failed(WriteJuanDao::addJuan(bookId, WriteJuanDao::kDefaultJuanName)))
            return;
        juans = WriteJuanDao::getAllByBookId(bookId, true, WriteChapterDao::Text::Without);
        if (failed(juans))
            return;
    }
    // Taken only after the possible second read: assigning to juans later would leave this
    // reference and `chosen` dangling.
    const QList<WriteJuanBox>& list = juans.value();
    // The list is read in descending order, so the first entry is the latest volume. It is the
    // default when no volume was asked for or the one asked for is not in the list.
    const WriteJuanBox* chosen = &list.first();
    for (const WriteJuanBox& juan : list) {
        if (juanBox && juan.id == juanBox->id)
            chosen = &juan;
    }
    // Descending again, so first() is the volume's last chapter and the suggestion continues from
    // its name. An empty volume passes an empty name.
    auto last = WriteChapterDao::getAllChapterByJuanId(chosen->id, true, WriteChapterDao::Text::Without);
    if (failed(last))
        return;
    const QString suggested = Tools::generateNextPrefix(last.value().isEmpty() ? QString() : last.value().first().name);
    QPointer<BookMenuController> self(this);
    _neighbours->showAddChapterDialog(suggested, list, chosen->id,
                                      [self, callback](const QString& title, std::optional<qint64> juanId) {
                                          if (self)
                                              self->createChapter(title, juanId, callback);
                                      });
}

void BookMenuController::createChapter(const QString& title, std::optional<qint64> juanId,
                                       std::function<void(qint64)> callback)
{
    if (!juanId) {
        RvToast::showNormal(kChooseJuan);
        return;
    }
    // The id is made here and not by the store, so the callback can be given it without reading
    // the chapter back.
    const qint64 id = Tools::nanoTime();
    if (failed(WriteChapterDao::addChapter(bookId, *juanId, id, 0, false, false, title, QString(),
                                           Tools::getChapterNum(title, std::nullopt))))
        return;
    // The reload comes before the callback, so that the callback finds the new chapter in the
    // tree.
    onRefresh();
    if (callback)
        callback(id);
}

// In a descending list the direction turns round: isUp true gives above false, so the chapter is
// added on the later side and named with the next prefix, not the previous one. Returns the new
// id, or 0 after a failure.
qint64 BookMenuController::addChapterTo(const WriteChapterBox& chapter, bool isUp)
{
    // Above and below follow the list as the screen shows it.
    const bool above = orderDesc() ? !isUp : isUp;
    const QString name = above ? Tools::generateLastPrefix(chapter.name) : Tools::generateNextPrefix(chapter.name);
    auto placed = ChapterPlacement::addBeside(chapter.id, above, name);
    if (failed(placed))
        return 0;
    onRefresh();
    return placed.value().id;
}

void BookMenuController::addJuan()
{
    if (_neighbours->bookDetailBookId() == bookId) {
        _neighbours->bookDetailAddJuan();
        return;
    }
    auto juans = WriteJuanDao::getOnlyJuan(bookId);
    if (failed(juans))
        return;
    // The suggestion continues from the last volume of the list; a book without volumes starts at
    // "第1卷".
    const QString suggested =
        juans.value().isEmpty() ? u"第1卷"_s : Tools::generateNextPrefix(juans.value().last().name, true);
    askName(this, u"新建卷"_s, u"请输入卷名"_s, suggested,
            [](BookMenuController& c, const QString& name) { c.createJuan(name); });
}

void BookMenuController::createJuan(const QString& name)
{
    if (failed(WriteJuanDao::addJuan(bookId, name)))
        return;
    onRefresh();
}

// ---- Rename and delete ---------------------------------------------------------------------------

void BookMenuController::renameChapter(const WriteChapterBox& chapter)
{
    // Only the id goes into the callback: the chapter is a reference into data that a reload may
    // replace while the dialog is open.
    const qint64 id = chapter.id;
    askName(this, u"重命名章节"_s, u"请输入章节名"_s, chapter.name,
            [id](BookMenuController& c, const QString& name) { c.storeChapterName(id, name); });
}

void BookMenuController::storeChapterName(qint64 chapterId, const QString& name)
{
    afterChapterWrite(WriteChapterDao::renameChapter(chapterId, name));
}

void BookMenuController::renameJuan(const WriteJuanBox& juan)
{
    const qint64 id = juan.id;
    askName(this, u"重命名分卷"_s, u"请输入卷名"_s, juan.name,
            [id](BookMenuController& c, const QString& name) { c.storeJuanName(id, name); });
}

void BookMenuController::storeJuanName(qint64 juanId, const QString& name)
{
    if (failed(WriteJuanDao::renameJuan(juanId, name)))
        return;
    onRefresh();
}

void BookMenuController::deleteChapter(const WriteChapterBox& chapter, std::function<void()> callback)
{
    RvConfirmDialogOptions options;
    options.title = u"移动到废纸篓"_s;
    QPointer<BookMenuController> self(this);
    const qint64 id = chapter.id;
    RvDialog::showConfirmDialog(
        u"确定将 [ "_s + chapter.name + u" ] 移动到废纸篓吗？"_s,
        [self, id, callback] {
            if (self)
                self->trashChapter(id, callback);
        },
        options);
}

// The panes let go first, so that none still holds the chapter when its row goes to the bin. If
// the move then fails, they have already let go. The callback runs only after a successful move
// and the reload.
void BookMenuController::trashChapter(qint64 chapterId, std::function<void()> callback)
{
    letGoOfPanes({chapterId});
    if (failed(WriteChapterDao::moveToTrash(chapterId)))
        return;
    onRefresh();
    updateBookInfo();
    if (callback)
        callback();
}

void BookMenuController::deleteJuan(const WriteJuanBox& juan)
{
    // A quick answer from the count the caller passes in. It can be out of date, so removeJuan
    // asks the store again after the confirmation.
    if (juan.chapterCount >= 1) {
        RvToast::showNormal(u"当前分卷下有"_s + QString::number(juan.chapterCount) + u"个章节，请先删除章节"_s);
        return;
    }
    RvConfirmDialogOptions options;
    options.title = u"删除分卷"_s;
    QPointer<BookMenuController> self(this);
    const qint64 id = juan.id;
    RvDialog::showConfirmDialog(
        u"确认删除分卷吗？"_s,
        [self, id] {
            if (self)
                self->removeJuan(id);
        },
        options);
}

void BookMenuController::removeJuan(qint64 juanId)
{
    // Chapters may have come in since the tree was loaded (a sync, an import, another page).
    auto live = WriteChapterDao::getAllChapterByJuanId(juanId, false, WriteChapterDao::Text::Without);
    if (failed(live))
        return;
    if (!live.value().isEmpty()) {
        RvToast::showNormal(u"当前分卷下有"_s + QString::number(live.value().size()) + u"个章节，请先删除章节"_s);
        // The reload shows the chapters that the tree did not know about.
        onRefresh();
        return;
    }
    if (failed(WriteJuanDao::deleteJuan(juanId)))
        return;
    onRefresh();
    updateBookInfo();
}

// ---- Moves -----------------------------------------------------------------------------------------

void BookMenuController::moveToJuan(const WriteChapterBox& chapter)
{
    auto books = WriteBookDao::getAllHasJuan();
    if (failed(books))
        return;
    QPointer<BookMenuController> self(this);
    const qint64 id = chapter.id;
    // The picker starts on the chapter's present book and volume.
    _neighbours->chooseBookJuan(u"移动至分卷"_s, books.value(), chapter.bookId, chapter.juanId,
                                [self, id](qint64 toBookId, qint64 toJuanId) {
                                    if (self)
                                        self->moveChapter(id, toBookId, toJuanId);
                                });
}

void BookMenuController::moveChapter(qint64 chapterId, qint64 toBookId, qint64 toJuanId)
{
    afterChapterWrite(WriteChapterDao::moveToJuan(chapterId, toBookId, toJuanId));
}

// ---- Batch selection -------------------------------------------------------------------------------

void BookMenuController::setBatchMode(bool on)
{
    // An unchanged mode ends here, so the detail page is not told again and nothing is reloaded.
    if (on == state.isBatchMode)
        return;
    // The detail page shares this controller whichever book the tree shows now.
    if (_neighbours->bookDetailBookId())
        _neighbours->bookDetailSetBatchMode(on);
    state.isBatchMode = on;
    // Entering only redraws. Leaving reloads, which replaces the loaded chapters that flipChosen
    // marked.
    if (on)
        update();
    else
        onRefresh();
}

// The choice lives in the loaded copy and is not written to the store, so code that needs it must
// read it before a reload.
void BookMenuController::flipChosen(qint64 chapterId)
{
    for (WriteJuanBox& juan : state.juanList) {
        if (!juan.chapters)
            continue;
        for (WriteChapterBox& chapter : *juan.chapters) {
            if (chapter.id == chapterId)
                chapter.isCheck = !chapter.isCheck;
        }
    }
    update();
}

int BookMenuController::getChosenCount() const
{
    return int(getChosenChapters().size());
}

// Returns copies in tree order, so changing them does not change the tree.
QList<WriteChapterBox> BookMenuController::getChosenChapters() const
{
    QList<WriteChapterBox> chosen;
    for (const WriteChapterBox& chapter : allChapters()) {
        if (chapter.isCheck)
            chosen.append(chapter);
    }
    return chosen;
}

void BookMenuController::batchMoveToJuan()
{
    const QList<WriteChapterBox> chosen = getChosenChapters();
    if (chosen.isEmpty()) {
        RvToast::showNormal(kChooseChapters);
        return;
    }
    auto books = WriteBookDao::getAllHasJuan();
    if (failed(books))
        return;
    QPointer<BookMenuController> self(this);
    // The topmost chosen chapter decides where the picker starts. The selection itself is not
    // captured: moveChosen reads it again after the answer.
    _neighbours->chooseBookJuan(u"批量移动至分卷"_s, books.value(), chosen.first().bookId, chosen.first().juanId,
                                [self](qint64 toBookId, qint64 toJuanId) {
                                    if (self)
                                        self->moveChosen(toBookId, toJuanId);
                                });
}

namespace book_menu_controller_detail {

QList<qint64> idsOf(const QList<WriteChapterBox>& chapters)
{
    QList<qint64> ids;
    ids.reserve(chapters.size());
    for (const WriteChapterBox& chapter : chapters)
        ids.append(chapter.id);
    return ids;
}

} // namespace book_menu_controller_detail

// Only the ids come from the tree. onRefresh loads chapters without their text, so the loaded
// copies cannot serve as full rows for the batch write.
void BookMenuController::moveChosen(qint64 toBookId, qint64 toJuanId)
{
    // The rows as stored now: the loaded copies may hold an older text.
    auto stored = WriteChapterDao::getStoredByIds(idsOf(getChosenChapters()));
    if (failed(stored))
        return;
    QList<WriteChapterBox> rows = std::move(stored).value();
    if (failed(WriteChapterDao::batchMoveToJuan(rows, toBookId, toJuanId)))
        return;
    onRefresh();
}

void BookMenuController::batchMoveToTrash()
{
    // The count is for the question only; trashChosen collects the selection again once it is
    // confirmed.
    const int count = getChosenCount();
    if (count == 0) {
        RvToast::showNormal(kChooseChapters);
        return;
    }
    RvConfirmDialogOptions options;
    options.title = u"批量删除章节"_s;
    QPointer<BookMenuController> self(this);
    RvDialog::showConfirmDialog(
        u"确定将选中的 "_s + QString::number(count) + u" 个章节移动到废纸篓吗？"_s,
        [self] {
            if (self)
                self->trashChosen();
        },
        options);
}

void BookMenuController::trashChosen()
{
    const QList<qint64> ids = idsOf(getChosenChapters());
    if (ids.isEmpty())
        return;
    // The panes save what they show and let go before anything is stored.
    letGoOfPanes(ids);
    // Read after the panes let go, so that the rows include what the panes have just saved.
    auto stored = WriteChapterDao::getStoredByIds(ids);
    if (failed(stored))
        return;
    QList<WriteChapterBox> rows = std::move(stored).value();
    if (failed(WriteChapterDao::batchMoveToTrashWithEntity(rows)))
        return;
    onRefresh();
    updateBookInfo();
}

// ---- Order and numbering ---------------------------------------------------------------------------

void BookMenuController::resetAllChapterNum(const WriteJuanBox& juan, bool isChinese)
{
    // Numbering has to start at the earliest chapter, but the loaded list follows the screen. In
    // descending order it holds 3, 2, 1 and is reversed to 1, 2, 3; the reversal works on a copy
    // and leaves the tree alone.
    QList<WriteChapterBox> ascending = juan.chapters.value_or(QList<WriteChapterBox>{});
    if (orderDesc())
        std::reverse(ascending.begin(), ascending.end());
    auto stored = WriteChapterDao::applyOrderChanges(ListNumbering::renumberChapters(ascending, isChinese));
    if (failed(stored))
        return;
    // The store returns the rows it still had. If 12 were sent and 11 come back, one is gone, and
    // only a reload can take it out of the tree.
    if (stored.value().size() < ascending.size()) {
        // A chapter was deleted for good since the load (a sync, an emptied bin): the tree lets it go.
        onRefresh();
        return;
    }
    // The tree shows the stored fields without a reload.
    for (WriteJuanBox& loaded : state.juanList) {
        if (loaded.chapters)
            ListNumbering::takeStored(*loaded.chapters, stored.value());
    }
    update();
}

// Works like resetAllChapterNum, one level up: the volumes are put in ascending order, numbered
// and stored, and the stored fields are copied back into the tree.
void BookMenuController::resetAllJuanNum(bool isChinese)
{
    QList<WriteJuanBox> ascending = state.juanList;
    if (orderDesc())
        std::reverse(ascending.begin(), ascending.end());
    auto stored = WriteJuanDao::applyOrderChanges(ListNumbering::renumberJuans(ascending, isChinese));
    if (failed(stored))
        return;
    if (stored.value().size() < ascending.size()) {
        // A volume was deleted since the load: the tree lets it go.
        onRefresh();
        return;
    }
    ListNumbering::takeStored(state.juanList, stored.value());
    update();
}

// A refused change is shown, and the tree is then reloaded in whatever order is in force. update()
// is called separately because onRefresh returns early without a book or after a failed read.
void BookMenuController::reverseOrder()
{
    const Status stored = _neighbours->setBookOrderDesc(!orderDesc());
    if (!stored.ok())
        RvToast::showNormal(stored.error());
    update();
    onRefresh();
}

void BookMenuController::sortChapter(const WriteChapterBox& chapter)
{
    // The sort page reads from the store, so unsaved editor text has to be written first. Without
    // an open editor nothing is pending here and the page opens at once.
    if (OpenChapterPanes* open = panes()) {
        const Status saved = open->flushPendingSaves();
        if (!saved.ok()) {
            // The sort page would list the old text; the editor keeps the unsaved one.
            RvToast::showNormal(saved.error());
            return;
        }
    }
    QPointer<BookMenuController> self(this);
    // The reload waits for the sort page to call back, since the order may have changed there.
    _neighbours->goChapterSortPage(chapter.juanId, [self] {
        if (self)
            self->onRefresh();
    });
}

void BookMenuController::sortJuan()
{
    QPointer<BookMenuController> self(this);
    _neighbours->goJuanSortPage(bookId, [self] {
        if (self)
            self->onRefresh();
    });
}

// The export belongs to the detail page, so nothing happens unless that page shows the volume's
// book.
void BookMenuController::exportJuan(const WriteJuanBox& juan)
{
    if (_neighbours->bookDetailBookId() == juan.bookId)
        _neighbours->bookDetailExportJuan(juan);
}

void BookMenuController::importChapterToJuan(const WriteJuanBox& juan)
{
    QPointer<BookMenuController> self(this);
    // The controller is the flow's context, so a file chosen after it is destroyed is dropped.
    BookImportFlow::importChapterToJuan(juan, this, [self] {
        if (self)
            self->onRefresh();
    });
}

// ---- Neighbours in the tree --------------------------------------------------------------------------

std::optional<qint64> BookMenuController::findNextChapterId(qint64 chapterId) const
{
    // The search runs over the joined list and so crosses volumes: with chapters 7, 9 in one
    // volume and 4 in the next, the one after 9 is 4.
    const QList<WriteChapterBox> all = allChapters();
    qsizetype at = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].id == chapterId) {
            at = i;
            break;
        }
    }
    // True for the last chapter and for an empty tree. An id that is not loaded leaves `at` at -1,
    // so a tree with chapters answers with its first one.
    if (at + 1 >= all.size())
        return std::nullopt;
    return all[at + 1].id;
}

std::optional<qint64> BookMenuController::findLastChapterId(qint64 chapterId) const
{
    const QList<WriteChapterBox> all = allChapters();
    // Starts at 1 because the first chapter has none before it. That chapter and an unknown id
    // both end in no result.
    for (qsizetype i = 1; i < all.size(); ++i) {
        if (all[i].id == chapterId)
            return all[i - 1].id;
    }
    return std::nullopt;
}

// The position is counted within the chapter's own volume, not the whole book. An id that is not
// loaded gives false.
bool BookMenuController::isFirstOrLastOne(qint64 chapterId) const
{
    for (const WriteJuanBox& juan : state.juanList) {
        const QList<WriteChapterBox> chapters = juan.chapters.value_or(QList<WriteChapterBox>{});
        for (qsizetype i = 0; i < chapters.size(); ++i) {
            if (chapters[i].id == chapterId)
                return i == 0 || orderDesc() || i == chapters.size() - 1;
        }
    }
    return false;
}

// ---- Detail dialogs ----------------------------------------------------------------------------------

QString BookMenuController::chapterDetailText(const WriteChapterBox& chapter)
{
    return QStringList{u"章节名："_s + chapter.name,
                       u"字数(纯文字)："_s + QString::number(chapter.textCount),
                       u"字数(带标点)："_s + QString::number(chapter.charCount),
                       u"修改时间："_s + formatTime(chapter.updateTime),
                       u"创建时间："_s + formatTime(chapter.createTime)}
        .join(u'\n');
}

// The totals are the volume's own fields, not sums over its chapters. updateSelectionQty changes
// chapters only, so a loaded volume keeps its totals until the next reload.
QString BookMenuController::juanDetailText(const WriteJuanBox& juan)
{
    return QStringList{u"分卷名："_s + juan.name,
                       u"章节数："_s + QString::number(juan.chapterCount),
                       u"字数(纯文字)："_s + QString::number(juan.textCount),
                       u"字数(带标点)："_s + QString::number(juan.charCount),
                       u"修改时间："_s + formatTime(juan.updateTime),
                       u"创建时间："_s + formatTime(juan.createTime)}
        .join(u'\n');
}

void BookMenuController::showChapterDetailInfo(const WriteChapterBox& chapter)
{
    showDetail(u"章节详细信息"_s, chapterDetailText(chapter));
}

void BookMenuController::showJuanDetailInfo(const WriteJuanBox& juan)
{
    showDetail(u"分卷详细信息"_s, juanDetailText(juan));
}
