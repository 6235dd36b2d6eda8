/*
 * Ties route names to the functions that make their pages, and offers the rest of the program one
 * operation for each way to a page. An operation packs its arguments into a map and goes through
 * push(), pushAllowingDuplicates() or replace(); the page functions in getPages() read several of
 * them back from the route then current. What a page closes with comes back to the operation's
 * handler, which turns it into a typed callback. Web and mail addresses go to the desktop instead,
 * through openOrOfferToCopy().
 */
#include "app/router/route_map.h"

#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"
#include "app/pages/com_service/daily_task/daily_task_page.h"
#include "app/pages/com_service/mind_map/mind_map_page.h"
#include "app/pages/com_service/name_helper/name_helper_page.h"
#include "app/pages/com_service/notes/notes_page.h"
#include "app/pages/com_service/web_helper/web_helper_page.h"
#include "app/pages/com_service/web_helper/web_manage_page.h"
#include "app/pages/com_service/web_helper/web_page.h"
#include "app/pages/com_service/mind_map/mindmap_list_page.h"
#include "app/pages/com_service/person_graph/person_graph_page.h"
#include "app/pages/com_service/person_graph/relation_list_page.h"
#include "app/pages/com_service/pin_zi/pin_zi_home_page.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_page.h"
#include "app/pages/com_service/recycle_bin/trash_chapter_page.h"
#include "app/pages/com_service/tarro/my_tarro_page.h"
#include "app/pages/com_service/tarro/tarro_ranking_page.h"
#include "app/pages/function_setting/about/about_page.h"
#include "app/pages/data_count/count_calendar_page.h"
#include "app/pages/function_setting/about/update_log_page.h"
#include "app/pages/function_setting/data_backup/data_backup_page.h"
#include "app/pages/function_setting/data_backup/disk_file_manage_page.h"
#include "app/pages/function_setting/global_font/global_font_page.h"
#include "app/pages/function_setting/login/email_login_page.h"
#include "app/pages/function_setting/login/email_register_page.h"
#include "app/pages/function_setting/login/login_page.h"
#include "app/pages/function_setting/login/qr_code_login_page.h"
#include "app/pages/function_setting/login/reset_pwd_page.h"
#include "app/pages/function_setting/module_manage/module_manage_page.h"
#include "app/pages/function_setting/user_info/user_info_page.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_page.h"
#include "app/pages/my_book/book_detail/gang_sort_page.h"
#include "app/pages/my_book/book_detail/move_gang_to_page.h"
#include "app/pages/my_book/book_detail/timeline_event_page.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_detail_page.h"
#include "app/pages/my_book/book_sort_controller.h"
#include "app/pages/my_book/book_sort_page.h"
#include "app/pages/my_book/chapter_sort/chapter_sort_page.h"
#include "app/pages/my_book/chapter_sort/juan_sort_page.h"
#include "app/pages/my_book/choose_book_page.h"
#include "app/pages/my_book/choose_juan_controller.h"
#include "app/pages/my_book/choose_juan_page.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_page.h"
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_page.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_pages.h"
#include "app/pages/my_book/global_search/global_search_controller.h"
#include "app/pages/my_book/global_search/global_search_page.h"
#include "app/pages/my_book/move_book_to_controller.h"
#include "app/pages/my_book/move_book_to_page.h"
#include "app/utils/eventbus/locale_change_event.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/utils/event_bus.h"
#include "lumenkit/utils/str_util.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

namespace route_map_detail {

// Holds the opener that setUrlOpener() puts in place of the desktop; while it is empty, addresses
// go to the desktop.
std::function<bool(const QString&)>& urlOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// Hands the address to the desktop; when nothing there opens it (no browser, no mail program), the
// author is told so and can copy the address instead of seeing nothing happen.
void openOrOfferToCopy(const QString& url, const QUrl& address)
{
    // The two forms must name the same address: a set opener gets the text, the desktop gets the
    // parsed one, and the dialog below shows and copies the text.
    const bool taken = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(address);
    if (taken)
        return;
    RvConfirmDialogOptions options;
    options.title = RouteMap::kNotOpenedTitle;
    options.leftBtnText = QStringLiteral("关闭");
    options.rightBtnText = QStringLiteral("复制网址");
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showConfirmDialog(RouteMap::kNotOpenedMessage + url, [url] {
        Tools::copyString(url);
        RvToast::showNormal(RouteMap::kAddressCopied);
    }, options);
}

void fireLocaleChange()
{
    platform::ignoreResult(EventBusUtils::global()->fire(LocaleChangeEvent::getInstance()),
                           "a closed bus means the program is closing: nothing left to redraw");
}

HomeController* registeredHome()
{
    // Null while no home controller is registered, which is why the callers test it before they
    // update the page.
    return platform::state::Registry::instance().findOrNull<HomeController>();
}

// An id argument of the route being built (pages are made while their route is current).
qint64 idArgument(const QString& key)
{
    // A missing argument becomes 0, so a page function cannot tell it from an id of 0 that was
    // passed on purpose.
    return RouteEx::getArgOrParams<qint64>(key).value_or(0);
}

} // namespace route_map_detail

using namespace route_map_detail;

// The functions in the table hold the context by reference and run only when their route is
// opened, so the context must outlive the table and what is copied from it.
QList<RouteMap::Entry> RouteMap::getPages(AppContext& context)
{
    // Routes whose page belongs to a part of the program that is not built yet stand in the table
    // without a page; their part adds the page here.
    return {
        {home, [&context] { return static_cast<QWidget*>(new HomePage(context)); }},
        {about, [] { return static_cast<QWidget*>(new AboutPage); }},
        {countCalendar, [] { return CountCalendarPage::routePage(); }},
        {bookSort, [] { return static_cast<QWidget*>(new BookSortPage(new BookSortController(idArgument(argPid)))); }},
        {moduleManage, [] { return static_cast<QWidget*>(new ModuleManagePage); }},
        {nameHelper, [] { return static_cast<QWidget*>(new NameHelperPage(false)); }},
        {bookDetail,
         [&context] {
             // A route opened without the flag shows the same as one opened with false.
             const bool isGang = RouteEx::getArgOrParams<bool>(argIsGang).value_or(false);
             return static_cast<QWidget*>(
                 new BookDetailPage(context, new BookDetailController(context, idArgument(argBookId), isGang)));
         }},
        {recycleBin, [] { return static_cast<QWidget*>(new RecycleBinPage); }},
        {userInfo, [] { return static_cast<QWidget*>(new UserInfoPage); }},
        {dataBackup, [&context] { return static_cast<QWidget*>(new DataBackupPage(context)); }},
        {editChapter, [&context] { return static_cast<QWidget*>(new EditChapterPage(context)); }},
        {chapterHistory, [] { return static_cast<QWidget*>(new ChapterHistoryPage); }},
        {web, [] { return static_cast<QWidget*>(WebPage::fromRoute()); }},
        {webHelper, [] { return static_cast<QWidget*>(new WebHelperPage); }},
        {webManage, [&context] { return static_cast<QWidget*>(new WebManagePage(context)); }},
        {globalFont, [] { return static_cast<QWidget*>(new GlobalFontPage); }},
        {myTarro, [&context] { return static_cast<QWidget*>(new MyTarroPage(context)); }},
        {tarroRanking, [] { return static_cast<QWidget*>(new TarroRankingPage); }},
        {dailyTask, [] { return static_cast<QWidget*>(new DailyTaskPage); }},
        {login, [] { return static_cast<QWidget*>(new LoginPage); }},
        {shortWordManage, [&context] { return static_cast<QWidget*>(new ShortWordManagePage(context)); }},
        {shortWordOfBookManage,
         [&context] {
             // goShortWordManagePage() may send the book without a name; the page then gets an
             // empty text, so the key is present in both cases.
             const QVariantMap args{{argBookId, idArgument(argBookId)},
                                    {argBookName, RouteEx::getArgOrParams<QString>(argBookName).value_or(QString())}};
             return static_cast<QWidget*>(new ShortWordOfBookManagePage(context, args));
         }},
        {trashChapter, [] { return static_cast<QWidget*>(new TrashChapterPage); }},
        {juanSort, [] { return static_cast<QWidget*>(new JuanSortPage({{argBookId, idArgument(argBookId)}})); }},
        {chapterSort, [] { return static_cast<QWidget*>(new ChapterSortPage({{argJuanId, idArgument(argJuanId)}})); }},
        {chooseBook, [] { return static_cast<QWidget*>(new ChooseBookPage); }},
        {chooseJuan,
         [] { return static_cast<QWidget*>(new ChooseJuanPage(new ChooseJuanController(idArgument(argBookId)))); }},
        {exportLongPic, [] { return static_cast<QWidget*>(new ExportLongPicPage); }},
        {seeGang, [] { return static_cast<QWidget*>(new SeeGangPage); }},
        {seeGangDetail, [] { return static_cast<QWidget*>(new SeeGangDetailPage); }},
        {updateLog, [] { return static_cast<QWidget*>(new UpdateLogPage); }},
        {gangSort,
         [] {
             return static_cast<QWidget*>(
                 new GangSortPage({{argBookId, idArgument(argBookId)}, {argPid, idArgument(argPid)}}));
         }},
        {minGanWordManage, [&context] { return static_cast<QWidget*>(new MinGanWordManagePage(context)); }},
        {emailLogin, [&context] { return static_cast<QWidget*>(new EmailLoginPage(context)); }},
        {resetPwd, [] { return static_cast<QWidget*>(new ResetPwdPage); }},
        {emailRegister, [&context] { return static_cast<QWidget*>(new EmailRegisterPage(context)); }},
        {qrCodeLogin, [&context] { return static_cast<QWidget*>(new QrCodeLoginPage(context)); }},
        {moveBookTo,
         [] { return static_cast<QWidget*>(new MoveBookToPage(new MoveBookToController(idArgument(argBookId)))); }},
        {moveGangTo,
         [] {
             return static_cast<QWidget*>(
                 new MoveGangToPage({{argBookId, idArgument(argBookId)}, {argGangId, idArgument(argGangId)}}));
         }},
        {globalSearch,
         [] {
             // The book's name is optional here as well and arrives as an empty text when
             // goGlobalSearchPage() was given none.
             return static_cast<QWidget*>(new GlobalSearchPage(new GlobalSearchController(
                 idArgument(argBookId), RouteEx::getArgOrParams<QString>(argBookName).value_or(QString()))));
         }},
        {notes, [] { return static_cast<QWidget*>(new NotesPage(false)); }},
        {pinZiHome, [&context] { return static_cast<QWidget*>(new PinZiHomePage(context, false)); }},
        {timelineEvent, [] { return static_cast<QWidget*>(TimelineEventPage::fromRoute()); }},
        {personGraph, [] { return static_cast<QWidget*>(PersonGraphPage::fromRoute()); }},
        {relationList, [] { return static_cast<QWidget*>(new RelationListPage(RelationListPage::Options{})); }},
        {autoReplace, [&context] { return static_cast<QWidget*>(new AutoReplacePage(context)); }},
        {mindmapList, [] { return static_cast<QWidget*>(MindmapListPage::fromRoute()); }},
        {mindMap, [] { return static_cast<QWidget*>(MindMapPage::fromRoute()); }},
        {diskFileManage, [&context] { return static_cast<QWidget*>(new DiskFileManagePage(context)); }},
    };
}

platform::state::RouteTable RouteMap::routeTable(AppContext& context)
{
    platform::state::RouteTable table;
    // Only the name and the page function are carried over; no page is made at this point.
    for (const auto& entry : getPages(context))
        table.add(entry.name, entry.page);
    return table;
}

void RouteMap::setUrlOpener(std::function<bool(const QString&)> opener)
{
    // Passing an empty function brings the desktop back.
    urlOpener() = std::move(opener);
}

// ---- Placement ----------------------------------------------------------------------------------

void RouteMap::push(const QString& name, const QVariantMap& arguments, ResultHandler onResult)
{
    auto* navigator = platform::state::Navigator::root();
    if (!navigator)
        return;
    // Guards against opening a page twice by a double click. Only the name of the top route is
    // compared, not its arguments: with the detail page of book 5 on top, a push for book 7 does
    // nothing, and its handler is not called. A route of the same name further down does not stop
    // the push.
    if (const auto* top = navigator->current(); top && top->name == name)
        return;
    navigator->pushNamed(name, arguments, std::move(onResult));
}

// The way for pages that may lie on top of another of the same name, such as a second trashed
// chapter; here a double click is not caught.
void RouteMap::pushAllowingDuplicates(const QString& name, const QVariantMap& arguments, ResultHandler onResult)
{
    if (auto* navigator = platform::state::Navigator::root())
        navigator->pushNamed(name, arguments, std::move(onResult));
}

void RouteMap::replace(const QString& name, const QVariantMap& arguments, ResultHandler onResult)
{
    // There is no comparison of names here, so a page can give way to another of its own kind with
    // different arguments.
    if (auto* navigator = platform::state::Navigator::root())
        navigator->replaceNamed(name, arguments, std::move(onResult));
}

namespace route_map_detail {

// The return handling of an operation whose callback takes no value: it runs whatever the page
// returned.
std::function<void(const QVariant&)> thenCall(RouteMap::Callback callback)
{
    // An empty callback must stay an empty handler: wrapped in the lambda below it would look set
    // and throw when the page closes.
    if (!callback)
        return {};
    return [callback = std::move(callback)](const QVariant&) { callback(); };
}

QVariant nullable(const std::optional<QString>& text)
{
    // An absent text becomes an invalid variant, which keeps it apart from an empty text: the key
    // is in the map, but without a value.
    return text ? QVariant(*text) : QVariant();
}

QVariant nullable(const std::optional<qint64>& id)
{
    // The same for ids, so that no id and an id of 0 remain different in the map.
    return id ? QVariant(*id) : QVariant();
}

} // namespace route_map_detail

// ---- Operations ---------------------------------------------------------------------------------

void RouteMap::goAboutPage() { push(about); }

void RouteMap::goBookSortPage(qint64 pid, Callback callback)
{
    // The page reads this id back to create its controller, so the key has to be the same on both
    // sides; the same holds for the other operations whose arguments getPages() reads.
    push(bookSort, {{argPid, pid}}, thenCall(std::move(callback)));
}

void RouteMap::goModuleManagePage() { push(moduleManage); }

void RouteMap::goBookDetailPage(qint64 bookId, Callback callback, bool isGang)
{
    // From a detail page that is on top this does nothing, even for another book;
    // offToBookDetailPage() is the way from one book to the next.
    push(bookDetail, {{argBookId, bookId}, {argIsGang, isGang}}, thenCall(std::move(callback)));
}

void RouteMap::offToBookDetailPage(qint64 bookId, bool isGang)
{
    // Uses replace() because push() would ignore a request for a route of the name already on top.
    replace(bookDetail, {{argBookId, bookId}, {argIsGang, isGang}});
}

void RouteMap::goRecycleBinPage(bool fromEdit) { push(recycleBin, {{argFromEdit, fromEdit}}); }

void RouteMap::goUserInfoPage()
{
    // Runs however the page was left, changed or not: first the locale event, then the home page's
    // user data, if a home controller is still registered.
    push(userInfo, {}, [](const QVariant&) {
        fireLocaleChange();
        if (auto* home = registeredHome())
            home->updateUserInfo();
    });
}

void RouteMap::goDataBackupPage(Callback callback) { push(dataBackup, {}, thenCall(std::move(callback))); }

// The test for an open editor also finds one that lies below other pages, which push() with its
// look at the top route would miss. The call then ends without opening the chapter, and the
// callback is not run.
void RouteMap::goEditChapterPage(qint64 chapterId, Callback callback, std::optional<qint64> locationFuBiId,
                                 std::optional<QString> searchText)
{
    // One editor serves the whole window: while it is open, it is the editor's to change chapters.
    if (AppDataAccessContext::instance().openChapterEditor())
        return;
    // The search text and the location id are sent even when absent, as invalid variants, so the
    // editor can tell "not given" from an empty text or 0.
    push(editChapter,
         {{argChapterId, chapterId}, {argSearchText, nullable(searchText)}, {argLocationFuBiId, nullable(locationFuBiId)}},
         thenCall(std::move(callback)));
}

void RouteMap::goChapterHistoryPage(qint64 chapterId, const QString& curText,
                                    std::function<void(std::optional<qint64>)> callback)
{
    push(chapterHistory, {{argChapterId, chapterId}, {argCurText, curText}}, [callback](const QVariant& result) {
        // Three outcomes are kept apart. Closing without a result runs no callback; a result map
        // with an id, say 12, passes 12 on; a result map without one passes an empty optional. The
        // callback is called untested, so it must be set.
        if (!result.isValid() || result.isNull())
            return;
        const QVariant id = result.toMap().value(resultHistoryId);
        callback(id.isValid() && !id.isNull() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
}

void RouteMap::goWebPage(const QString& title, const QString& url)
{
    // The address goes to the browser rather than to the web route, so there is no place for the
    // title.
    Q_UNUSED(title);
    // Only web pages: an address from a setting or a server answer never starts another program.
    if (!StrUtil::isWebAddress(url)) {
        RvToast::showNormal(kOnlyWebAddresses);
        return;
    }
    // Reached only by addresses that passed the test above; a refused one has been answered with a
    // message and is not offered for copying.
    openOrOfferToCopy(url, QUrl(url));
}

void RouteMap::goNewMail(const QString& subject, const QString& body)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), body);
    QUrl mail(QStringLiteral("mailto:"));
    mail.setQuery(query);
    // The full encoding turns blanks into %20 and Chinese characters into percent escapes, so the
    // text that may be shown and copied is one unbroken address.
    const QString url = mail.toString(QUrl::FullyEncoded);
    openOrOfferToCopy(url, mail);
}

void RouteMap::goWebHelper() { push(webHelper); }

void RouteMap::goWebManagePage(Callback callback) { push(webManage, {}, thenCall(std::move(callback))); }

void RouteMap::goGlobalFontPage() { push(globalFont); }

void RouteMap::goMyTarroPage() { push(myTarro); }

void RouteMap::goTarroRankingPage() { push(tarroRanking); }

void RouteMap::goDailyTaskPage(Callback callback) { push(dailyTask, {}, thenCall(std::move(callback))); }

void RouteMap::goLoginPage(Callback callback)
{
    // The callback runs first, so that what it changes is in place when the locale event makes the
    // listeners redraw. Both happen on any return from the page, also when nobody logged in.
    push(login, {}, [callback = std::move(callback)](const QVariant&) {
        if (callback)
            callback();
        fireLocaleChange();
    });
}

void RouteMap::goShortWordManagePage(qint64 bookId, std::optional<QString> bookName)
{
    // An id of 0 stands for the list that belongs to no book; a name passed with it is dropped.
    // Both routes may be stacked, so the list can be opened over another of its kind.
    if (bookId != 0)
        pushAllowingDuplicates(shortWordOfBookManage, {{argBookId, bookId}, {argBookName, nullable(bookName)}});
    else
        pushAllowingDuplicates(shortWordManage);
}

void RouteMap::goTrashChapterPage(qint64 chapterId, Callback callback)
{
    // Goes past the name check, so one trashed chapter can be opened over another.
    pushAllowingDuplicates(trashChapter, {{argChapterId, chapterId}}, thenCall(std::move(callback)));
}

void RouteMap::goJuanSortPage(qint64 bookId, Callback callback)
{
    push(juanSort, {{argBookId, bookId}}, thenCall(std::move(callback)));
}

void RouteMap::goChapterSortPage(qint64 juanId, Callback callback)
{
    push(chapterSort, {{argJuanId, juanId}}, thenCall(std::move(callback)));
}

void RouteMap::goChooseBookPage(std::function<void(const WriteBookBox&)> callback)
{
    // The result is taken only when it holds exactly a WriteBookBox. Leaving the page without a
    // choice gives an invalid variant, which fails the comparison, so the callback runs only for a
    // chosen book. It is called untested and must be set.
    push(chooseBook, {}, [callback = std::move(callback)](const QVariant& result) {
        if (result.metaType() == QMetaType::fromType<WriteBookBox>())
            callback(result.value<WriteBookBox>());
    });
}

void RouteMap::goChooseJuanPage(qint64 bookId, std::function<void(const WriteJuanBox&)> callback)
{
    // Works as in goChooseBookPage(), with a WriteJuanBox as the expected type; the book id
    // decides which controller the page is made with.
    push(chooseJuan, {{argBookId, bookId}}, [callback = std::move(callback)](const QVariant& result) {
        if (result.metaType() == QMetaType::fromType<WriteJuanBox>())
            callback(result.value<WriteJuanBox>());
    });
}

void RouteMap::goExportLongPicPage(const QString& title, const QString& content)
{
    // Title and content travel in the route's arguments as they are at this moment; later edits do
    // not reach the page that is open.
    push(exportLongPic, {{argTitle, title}, {argContent, content}});
}

void RouteMap::goSeeGangDetailPage(qint64 chapterId, Callback callback)
{
    push(seeGangDetail, {{argChapterId, chapterId}}, thenCall(std::move(callback)));
}

void RouteMap::goUpdateLogPage() { push(updateLog); }

void RouteMap::goGangSortPage(qint64 bookId, qint64 pid, Callback callback)
{
    // Both ids are needed: the page function passes the pair on to the sort page, and a missing
    // one would arrive there as 0.
    push(gangSort, {{argBookId, bookId}, {argPid, pid}}, thenCall(std::move(callback)));
}

void RouteMap::goMinGanWordManagePage() { pushAllowingDuplicates(minGanWordManage); }

void RouteMap::goEmailLoginPage()
{
    // Takes the place of the page on top instead of lying over it. On the return the locale event
    // goes out first, then the home page is rebuilt, if there is one.
    replace(emailLogin, {}, [](const QVariant&) {
        fireLocaleChange();
        if (auto* home = registeredHome())
            home->update();
    });
}

void RouteMap::goResetPwdPage() { push(resetPwd); }

void RouteMap::goEmailRegisterPage() { replace(emailRegister); }

// The handler belongs to the new page; the callback runs when the QR code page closes, not when
// the page it replaces goes.
void RouteMap::goQrCodeLoginPage(Callback callback) { replace(qrCodeLogin, {}, thenCall(std::move(callback))); }

void RouteMap::goMoveBookToPage(qint64 bookId, Callback callback)
{
    push(moveBookTo, {{argBookId, bookId}}, thenCall(std::move(callback)));
}

void RouteMap::goMoveGangToPage(qint64 bookId, qint64 gangId, std::function<void(qint64, qint64)> callback)
{
    // No result means the move was given up, and the callback is not run, so the caller changes
    // nothing.
    push(moveGangTo, {{argBookId, bookId}, {argGangId, gangId}}, [callback = std::move(callback)](const QVariant& result) {
        if (!result.isValid() || result.isNull())
            return;
        const QVariantMap map = result.toMap();
        // The order is book id, then pid. Both are plain numbers, so the compiler would not notice
        // them swapped. A key absent from the map reads as 0.
        callback(map.value(resultBookId).toLongLong(), map.value(resultPid).toLongLong());
    });
}

void RouteMap::goGlobalSearchPage(qint64 bookId, std::optional<QString> bookName)
{
    // May be opened over another search, since the book can differ while the route name stays the
    // same.
    pushAllowingDuplicates(globalSearch, {{argBookId, bookId}, {argBookName, nullable(bookName)}});
}

void RouteMap::goNotesPage() { push(notes, QVariantMap()); }

void RouteMap::goPinZiHomePage() { push(pinZiHome); }

void RouteMap::goTimelineEventPage(const TimeLineBox& timeline, Callback callback, bool fromTrash)
{
    // The record itself travels in the variant, as a copy taken now, so the page starts from the
    // state the caller had. Packing it needs the complete type, which is why the table's header is
    // included above.
    push(timelineEvent, {{argTimeline, QVariant::fromValue(timeline)}, {argFromTrash, fromTrash}},
         thenCall(std::move(callback)));
}

void RouteMap::goPersonGraphPage(const RelationBox& relation, Callback callback, bool fromTrash)
{
    // The relation is packed as a copy, as the timeline is above; the flag tells the page that it
    // was opened from the trash.
    push(personGraph, {{argRelation, QVariant::fromValue(relation)}, {argFromTrash, fromTrash}},
         thenCall(std::move(callback)));
}

void RouteMap::goRelationListPage() { push(relationList, QVariantMap()); }

void RouteMap::goAutoReplacePage() { push(autoReplace, QVariantMap()); }

void RouteMap::goMindmapListPage() { push(mindmapList, QVariantMap()); }

void RouteMap::goMindMapPage(const MindMapBox& map, Callback callback, bool fromTrash)
{
    // Like the two operations before it, this hands over a copy of the record, so changes made on
    // the page reach the caller only through what it reloads in the callback.
    push(mindMap, {{argMap, QVariant::fromValue(map)}, {argFromTrash, fromTrash}}, thenCall(std::move(callback)));
}

void RouteMap::goDiskFileManagePage() { push(diskFileManage); }
