/*
 * Loads one shelf level from the store into the state and carries out the actions on its books and
 * categories. A typical action opens a dialog or page, whose callback finds the controller again
 * through a QPointer, changes the store if needed, and has searchBook() read the level anew and
 * call update(). The path and state.currentId change together and before the reload, since the
 * query uses that id. Store errors end as toasts. Adding and editing also ask for a sync through
 * reloadAndSync(), while topping, moving, sorting and deleting only reload here.
 */
#include "app/pages/my_book/my_book_controller.h"

#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/network/api/common_api.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/book_form_dialog.h"
#include "app/pages/my_book/book_import_flow.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/state/registry.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace my_book_controller_detail {

QString formatTime(qint64 ms)
{
    return StrUtil::formatDatetimeYMDHm(QDateTime::fromMSecsSinceEpoch(ms));
}

QString formatUpdateTime(qint64 ms)
{
    return Tools::updateTimeText(ms, formatTime(ms));
}

} // namespace my_book_controller_detail

using namespace my_book_controller_detail;

MyBookController::MyBookController(NoticeFetcher noticeFetcher, QObject* parent)
    : RvPageController(parent), _noticeFetcher(std::move(noticeFetcher))
{
    // Filled in here so that updateNotice() can call the fetcher without a test; calling an empty
    // std::function throws.
    if (!_noticeFetcher)
        _noticeFetcher = [](QObject* context, auto callback) { CommonApi::getBannerNotice(context, callback); };
}

void MyBookController::onInit()
{
    searchBook();
    updateNotice();
}

bool MyBookController::reportFailure(const platform::Status& status)
{
    if (status.ok())
        return true;
    RvToast::showNormal(status.error());
    return false;
}

void MyBookController::searchBook()
{
    // When the read fails, the records already listed stay in place, while the cover path is still
    // renewed and the page is still updated.
    auto rows = WriteBookDao::search(QString(), state.currentId);
    if (rows.ok())
        state.records = std::move(rows).value();
    else
        RvToast::showNormal(rows.error());
    state.coverPath = Global::getCoverImagePath();
    update();
}

void MyBookController::reloadAndSync()
{
    searchBook();
    Q_EMIT syncRequested();
    // The timer is tied to this object, so the pending call is dropped if the controller is
    // destroyed first. The home controller is looked up only when the timer fires, and without a
    // registered one no sync is started here.
    QTimer::singleShot(0, this, [] {
        if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>())
            home->oneKeySync(false);
    });
}

// ---- Notice --------------------------------------------------------------------------------

void MyBookController::updateNotice()
{
    _noticeFetcher(this, [this](const ApiResponse<BannerNoticeEntity>& answer) {
        // A failed answer, or one without data, leaves the current notice as it is.
        if (!answer.isSuccess() || !answer.data)
            return;
        state.notice = answer.data->content;
        update();
    });
}

void MyBookController::closeNotice()
{
    platform::ignoreResult(RvSpUtil::setInt(CommonApi::kLastNoticeCloseTime, ToolsClock::currentTimeMillis()),
                           "a lost close time only lets the server send the notice again at the next start; "
                           "the bar is hidden for this run either way");
    state.notice.reset();
    update();
}

// ---- Levels --------------------------------------------------------------------------------

void MyBookController::addType(const QString& name, qint64 id)
{
    // enter() receives both the path and the current id so that they stay in step; it has to run
    // before searchBook(), which queries by that id.
    book_type_path::enter(state.path, state.currentId, name, id);
    searchBook();
}

void MyBookController::goType(int crumbIndex)
{
    // Reloads only if goTo() reports true; otherwise the listed level stays without another query.
    if (book_type_path::goTo(state.path, state.currentId, crumbIndex))
        searchBook();
}

// ---- Adding --------------------------------------------------------------------------------

void MyBookController::onAddTap()
{
    RvBottomSheetManager::showActionList({{u"新建作品"_s, u"0"_s}, {u"新建分类"_s, u"1"_s}},
                                         [this](int index, const RvActionListData&) {
                                             // The choice is acted on 200 ms later, and not at all
                                             // if the controller is destroyed in between. Index 0
                                             // is the first entry of the list above and any other
                                             // index creates a category, so the order of the
                                             // entries and this test must change together.
                                             QTimer::singleShot(kAddMenuDelayMs, this, [this, index] {
                                                 if (index == 0)
                                                     addBook();
                                                 else
                                                     addBookType();
                                             });
                                         });
}

void MyBookController::addBook()
{
    // The dialog's callback may run after the controller is gone; the QPointer is null by then and
    // the reload is skipped.
    QPointer<MyBookController> self(this);
    addBookDialog(state.currentId, [self] {
        if (self)
            self->reloadAndSync();
    });
}

void MyBookController::addBookType()
{
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyTypeName); };
    QPointer<MyBookController> self(this);
    RvDialog::showInputDialog(u"新建作品分类"_s, [self](const QString& name) {
        if (self)
            self->createBookType(name);
    }, options);
}

void MyBookController::createBookType(const QString& name)
{
    // Tested here as well as in the dialog's options, because this method is public and can be
    // called without the dialog.
    if (name.isEmpty()) {
        RvToast::showNormal(kEmptyTypeName);
        return;
    }
    // The parent is the level current when the name is confirmed, not one remembered from when the
    // dialog was opened.
    auto added = WriteBookDao::addBookType(name, state.currentId);
    if (!added.ok()) {
        RvToast::showNormal(added.error());
        return;
    }
    reloadAndSync();
}

// ---- A card's menu -------------------------------------------------------------------------

void MyBookController::editBook(const WriteBookBox& book)
{
    QPointer<MyBookController> self(this);
    editBookDialog(book.id, [self] {
        if (self)
            self->reloadAndSync();
    });
}

void MyBookController::editBookType(const WriteBookBox& category)
{
    RvInputDialogOptions options;
    options.defValue = category.name;
    // Only the id goes into the callback. The listed copy may be stale by the time the name is
    // confirmed, so renameBookType() works on the stored row.
    const qint64 id = category.id;
    QPointer<MyBookController> self(this);
    RvDialog::showInputDialog(u"编辑作品分类"_s, [self, id](const QString& name) {
        if (self)
            self->renameBookType(id, name);
    }, options);
}

void MyBookController::renameBookType(qint64 id, const QString& name)
{
    // changeStored() also answers true for a record that no longer exists, so the reload then
    // takes its outdated card off the shelf.
    if (changeStored(id, [&name](WriteBookBox& category) { category.name = name; }))
        reloadAndSync();
}

void MyBookController::topBook(qint64 id)
{
    // Flips the flag of the stored row, not of the card. If a card shows a book as not topped but
    // the store already has it topped, this action takes the top mark away.
    if (changeStored(id, [](WriteBookBox& record) { record.isTop = !record.isTop; }))
        searchBook();
}

bool MyBookController::changeStored(qint64 id, const std::function<void(WriteBookBox&)>& change)
{
    auto row = WriteBookDao::getBookById(id);
    if (!row.ok()) {
        RvToast::showNormal(row.error());
        return false;
    }
    if (std::optional<WriteBookBox> record = std::move(row).value()) {
        change(*record);
        // Set after the change has run, so the new time stands whatever the change wrote into the
        // record.
        record->updateTime = ToolsClock::currentTimeMillis();
        return reportFailure(WriteBookDao::update(&*record));
    }
    // Nothing was written, yet this counts as success so that the callers reload.
    return true;
}

void MyBookController::moveTo(const WriteBookBox& record)
{
    QPointer<MyBookController> self(this);
    // Reloads afterwards because the record may have left the level shown here.
    RouteMap::goMoveBookToPage(record.id, [self] {
        if (self)
            self->searchBook();
    });
}

void MyBookController::bookSort()
{
    QPointer<MyBookController> self(this);
    RouteMap::goBookSortPage(state.currentId, [self] {
        if (self)
            self->searchBook();
    });
}

QString MyBookController::detailTitle(const WriteBookBox& record)
{
    return record.isType ? u"作品分类详细信息"_s : u"作品详细信息"_s;
}

// Builds one line per fact from the counts in the given record, without asking the store. A
// category gives four lines, its name and book count plus the two times; a book gives seven, five
// of its own plus the same two.
QString MyBookController::detailInfo(const WriteBookBox& record)
{
    QStringList lines;
    if (record.isType) {
        lines << u"作品分类名："_s + record.name << u"作品数："_s + QString::number(record.childBookCount);
    } else {
        lines << u"作品名："_s + record.name << u"分卷数："_s + QString::number(record.juanCount)
              << u"章节数："_s + QString::number(record.chapterCount)
              << u"字数(纯文字)："_s + QString::number(record.textCount)
              << u"字数(带标点)："_s + QString::number(record.charCount);
    }
    lines << u"修改时间："_s + formatUpdateTime(record.updateTime) << u"创建时间："_s + formatTime(record.createTime);
    return lines.join(u'\n');
}

void MyBookController::showBookDetailInfo(const WriteBookBox& record)
{
    RvMsgDialogOptions options;
    options.title = detailTitle(record);
    options.msgTextAlign = Qt::AlignLeft;
    options.btnText = u"我知道了"_s;
    RvDialog::showMsgDialog(detailInfo(record), options);
}

void MyBookController::deleteBook(const WriteBookBox& book)
{
    RvConfirmDialogOptions options;
    options.title = u"删除作品"_s;
    const qint64 id = book.id;
    QPointer<MyBookController> self(this);
    RvDialog::showConfirmDialog(u"["_s + book.name + u"]全书所有内容将永久删除，不可撤回，确定要删除吗?"_s,
                                [self, id] {
                                    // The pointer is tested first, so a confirmation that arrives
                                    // after the controller is gone deletes nothing. If the delete
                                    // fails, its message is shown and the list is left alone.
                                    if (!self || !reportFailure(WriteBookDao::deleteBook(id)))
                                        return;
                                    self->searchBook();
                                },
                                options);
}

void MyBookController::deleteBookType(const WriteBookBox& category)
{
    // Counted in the store now: the listed count may be older than a sync merge or another page.
    if (!isEmptyTypeNow(category.id))
        return;
    RvConfirmDialogOptions options;
    options.title = u"删除作品分类"_s;
    const qint64 id = category.id;
    QPointer<MyBookController> self(this);
    RvDialog::showConfirmDialog(u"["_s + category.name + u"]分类将永久删除，不可撤回，确定要删除吗?"_s,
                                [self, id] {
                                    if (self)
                                        self->deleteTypeIfEmpty(id);
                                },
                                options);
}

void MyBookController::deleteTypeIfEmpty(qint64 id)
{
    // Counted again at confirm time: something may have been moved in while the dialog was open.
    if (!isEmptyTypeNow(id)) {
        // The refusal reloads too, so the card can show the children that blocked the deletion.
        searchBook();
        return;
    }
    if (reportFailure(WriteBookDao::deleteBook(id)))
        searchBook();
}

bool MyBookController::isEmptyTypeNow(qint64 id)
{
    auto children = WriteBookDao::countWithTypeAndPid(id);
    // A failed count answers false, the same as a category with children, so a category that could
    // not be checked is not deleted.
    if (!children.ok()) {
        RvToast::showNormal(children.error());
        return false;
    }
    if (children.value() > 0) {
        RvToast::showNormal(kCannotDeleteType);
        return false;
    }
    return true;
}

// ---- Opening -------------------------------------------------------------------------------

void MyBookController::openBook(const WriteBookBox& book)
{
    QPointer<MyBookController> self(this);
    RouteMap::goBookDetailPage(book.id, [self] {
        if (self)
            self->searchBook();
    });
}

// Picks the last opened chapter, or the last edited one if no opened chapter is recorded, and then
// checks that it still exists. With lastOpenChapterId 12 and chapter 12 stored, the result is 12.
// If chapter 12 was deleted, the result is 0; the last edited chapter is not tried in that case.
// With lastOpenChapterId 0 and 7 as the last edited chapter, 7 is checked and returned.
platform::Result<qint64> MyBookController::continueChapterId(const WriteBookBox& book)
{
    qint64 id = book.lastOpenChapterId;
    if (id == 0) {
        auto last = WriteChapterDao::getLastEditChapterOfBook(book.id);
        if (!last.ok())
            return platform::Result<qint64>::failure(last.error());
        id = last.value() ? last.value()->id : 0;
    }
    if (id == 0)
        return qint64(0);
    auto exists = WriteChapterDao::exist(id);
    if (!exists.ok())
        return platform::Result<qint64>::failure(exists.error());
    return exists.value() ? id : qint64(0);
}

void MyBookController::onContinue(const WriteBookBox& book)
{
    auto chapter = continueChapterId(book);
    // A store failure is kept apart from the value 0: it stops here with a message, while 0 opens
    // the book's detail page.
    if (!chapter.ok()) {
        RvToast::showNormal(chapter.error());
        return;
    }
    if (chapter.value() == 0) {
        openBook(book);
        return;
    }
    QPointer<MyBookController> self(this);
    RouteMap::goEditChapterPage(chapter.value(), [self] {
        if (self)
            self->searchBook();
    });
}

void MyBookController::importBook()
{
    QPointer<MyBookController> self(this);
    // The target level is fixed when the import starts. The callback reloads whichever level is
    // current when it runs, and asks for no sync.
    BookImportFlow::importBook(state.currentId, this, [self] {
        if (self)
            self->onRefresh();
    });
}
