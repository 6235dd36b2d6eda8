#pragma once
// The table of named routes and the operations through which every screen is opened. Callers never
// name a route: each operation knows its route, the argument keys, how the route is placed on the
// root navigator and what happens when the screen closes.
//
// Placement: "push" leaves the navigator alone when the route on top already has the same name;
// "push, duplicates allowed" does not check; "replace" swaps the top route for the new one. With no
// root navigator, or a route whose page is not part of the program yet, nothing is pushed and the
// return handling never runs.
#include "platform/state/route.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct AppContext;
struct WriteBookBox;
struct WriteJuanBox;
struct TimeLineBox;
struct RelationBox;
struct MindMapBox;

class RouteMap {
public:
    // ---- Route names -------------------------------------------------------------------------
    static inline const QString home = QStringLiteral("/Home");
    static inline const QString about = QStringLiteral("/About");
    static inline const QString countCalendar = QStringLiteral("/CountCalendar");
    static inline const QString bookSort = QStringLiteral("/BookSort");
    static inline const QString moduleManage = QStringLiteral("/ModuleManage");
    static inline const QString nameHelper = QStringLiteral("/NameHelper");
    static inline const QString bookDetail = QStringLiteral("/BookDetail");
    static inline const QString recycleBin = QStringLiteral("/RecycleBin");
    static inline const QString userInfo = QStringLiteral("/UserInfo");
    static inline const QString dataBackup = QStringLiteral("/DataBackup");
    static inline const QString editChapter = QStringLiteral("/EditChapter");
    static inline const QString chapterHistory = QStringLiteral("/ChapterHistory");
    static inline const QString web = QStringLiteral("/Web");
    static inline const QString webHelper = QStringLiteral("/WebHelper");
    static inline const QString webManage = QStringLiteral("/WebManage");
    static inline const QString globalFont = QStringLiteral("/GlobalFont");
    static inline const QString myTarro = QStringLiteral("/MyTarro");
    static inline const QString tarroRanking = QStringLiteral("/TarroRankingPage");
    static inline const QString dailyTask = QStringLiteral("/DailyTaskPage");
    static inline const QString login = QStringLiteral("/Login");
    static inline const QString shortWordManage = QStringLiteral("/ShortWordManage");
    static inline const QString shortWordOfBookManage = QStringLiteral("/ShortWordOfBookManagePage");
    static inline const QString trashChapter = QStringLiteral("/TrashChapter");
    static inline const QString juanSort = QStringLiteral("/JuanSortPage");
    static inline const QString chapterSort = QStringLiteral("/ChapterSortPage");
    static inline const QString chooseBook = QStringLiteral("/ChooseBookPage");
    static inline const QString chooseJuan = QStringLiteral("/ChooseJuanPage");
    static inline const QString exportLongPic = QStringLiteral("/ExportLongPicPage");
    static inline const QString seeGang = QStringLiteral("/SeeGangPage");
    static inline const QString seeGangDetail = QStringLiteral("/SeeGangDetailPage");
    static inline const QString updateLog = QStringLiteral("/UpdateLogPage");
    static inline const QString gangSort = QStringLiteral("/GangSortPage");
    static inline const QString minGanWordManage = QStringLiteral("/MinGanWordManage");
    static inline const QString emailLogin = QStringLiteral("/EmailLoginPage");
    static inline const QString resetPwd = QStringLiteral("/ResetPwdPage");
    static inline const QString emailRegister = QStringLiteral("/EmailRegisterPage");
    static inline const QString qrCodeLogin = QStringLiteral("/QrCodeLoginPage");
    static inline const QString moveBookTo = QStringLiteral("/MoveBookToPage");
    static inline const QString moveGangTo = QStringLiteral("/MoveGangToPage");
    static inline const QString globalSearch = QStringLiteral("/GlobalSearchPage");
    static inline const QString notes = QStringLiteral("/NotesPage");
    static inline const QString pinZiHome = QStringLiteral("/PinZiHomePage");
    static inline const QString timelineEvent = QStringLiteral("/TimelineEventPage");
    static inline const QString personGraph = QStringLiteral("/PersonGraphPage");
    static inline const QString relationList = QStringLiteral("/RelationListPage");
    static inline const QString autoReplace = QStringLiteral("/AutoReplacePage");
    static inline const QString mindmapList = QStringLiteral("/MindmapListPage");
    static inline const QString mindMap = QStringLiteral("/MindMapPage");
    static inline const QString diskFileManage = QStringLiteral("/DiskFileManagePage");

    // ---- Argument keys ---------------------------------------------------------------------
    // Ids are qint64, flags bool, texts QString (a null one is an invalid QVariant); "timeline",
    // "relation" and "map" carry the stored record itself.
    static inline const QString argPid = QStringLiteral("pid");
    static inline const QString argBookId = QStringLiteral("bookId");
    static inline const QString argIsGang = QStringLiteral("isGang");
    static inline const QString argFromEdit = QStringLiteral("fromEdit");
    static inline const QString argChapterId = QStringLiteral("chapterId");
    static inline const QString argSearchText = QStringLiteral("searchText");
    static inline const QString argLocationFuBiId = QStringLiteral("locationFuBiId");
    static inline const QString argCurText = QStringLiteral("curText");
    static inline const QString argUrl = QStringLiteral("url");
    static inline const QString argBookName = QStringLiteral("bookName");
    static inline const QString argJuanId = QStringLiteral("juanId");
    static inline const QString argTitle = QStringLiteral("title");
    static inline const QString argContent = QStringLiteral("content");
    static inline const QString argGangId = QStringLiteral("gangId");
    static inline const QString argTimeline = QStringLiteral("timeline");
    static inline const QString argRelation = QStringLiteral("relation");
    static inline const QString argMap = QStringLiteral("map");
    static inline const QString argFromTrash = QStringLiteral("fromTrash");
    // Keys inside the maps that pages close with.
    static inline const QString resultHistoryId = QStringLiteral("historyId");
    static inline const QString resultBookId = QStringLiteral("bookId");
    static inline const QString resultPid = QStringLiteral("pid");

    // ---- The table -----------------------------------------------------------------------------
    struct Entry {
        QString name;
        platform::state::RouteTable::Factory page; // empty while the page is not part of the program
    };
    // The 49 routes in their order; the pages they make receive the application's context.
    static QList<Entry> getPages(AppContext& context);
    // The same as a table for the navigator (the caller keeps it while the navigator uses it).
    static platform::state::RouteTable routeTable(AppContext& context);

    using Callback = std::function<void()>;

    // ---- Operations ------------------------------------------------------------------------
    static void goAboutPage();
    static void goBookSortPage(qint64 pid, Callback callback);
    static void goModuleManagePage();
    static void goBookDetailPage(qint64 bookId, Callback callback = {}, bool isGang = false);
    static void offToBookDetailPage(qint64 bookId, bool isGang);
    static void goRecycleBinPage(bool fromEdit = false);
    static void goUserInfoPage();
    static void goDataBackupPage(Callback callback = {});
    // Nothing happens while a chapter editor is open anywhere in the window.
    static void goEditChapterPage(qint64 chapterId, Callback callback = {},
                                  std::optional<qint64> locationFuBiId = std::nullopt,
                                  std::optional<QString> searchText = std::nullopt);
    static void goChapterHistoryPage(qint64 chapterId, const QString& curText,
                                     std::function<void(std::optional<qint64> historyId)> callback);
    // Opens an http(s) address with a host in the system's browser; any other is refused with the
    // toast kOnlyWebAddresses. The title is not shown anywhere.
    static inline const QString kOnlyWebAddresses = QStringLiteral("仅支持打开 http 或 https 网址");
    // When the desktop opens nothing for an address: what the author is told, with the address.
    static inline const QString kNotOpenedTitle = QStringLiteral("无法打开网址");
    static inline const QString kNotOpenedMessage = QStringLiteral("系统没有打开这个网址（可能没有安装浏览器）。您可以复制网址，再到浏览器中打开：\n");
    static inline const QString kAddressCopied = QStringLiteral("网址已复制到剪贴板");
    static void goWebPage(const QString& title, const QString& url);
    // A new mail with the subject and text in the system's mail program, through the same opener.
    static void goNewMail(const QString& subject, const QString& body);
    static void goWebHelper();
    static void goWebManagePage(Callback callback);
    static void goGlobalFontPage();
    static void goMyTarroPage();
    static void goTarroRankingPage();
    static void goDailyTaskPage(Callback callback = {});
    static void goLoginPage(Callback callback = {});
    static void goShortWordManagePage(qint64 bookId = 0, std::optional<QString> bookName = std::nullopt);
    static void goTrashChapterPage(qint64 chapterId, Callback callback);
    static void goJuanSortPage(qint64 bookId, Callback callback);
    static void goChapterSortPage(qint64 juanId, Callback callback);
    static void goChooseBookPage(std::function<void(const WriteBookBox&)> callback);
    static void goChooseJuanPage(qint64 bookId, std::function<void(const WriteJuanBox&)> callback);
    static void goExportLongPicPage(const QString& title, const QString& content);
    static void goSeeGangDetailPage(qint64 chapterId, Callback callback);
    static void goUpdateLogPage();
    static void goGangSortPage(qint64 bookId, qint64 pid, Callback callback);
    static void goMinGanWordManagePage();
    static void goEmailLoginPage();
    static void goResetPwdPage();
    static void goEmailRegisterPage();
    static void goQrCodeLoginPage(Callback callback);
    static void goMoveBookToPage(qint64 bookId, Callback callback);
    static void goMoveGangToPage(qint64 bookId, qint64 gangId, std::function<void(qint64 bookId, qint64 pid)> callback);
    static void goGlobalSearchPage(qint64 bookId = 0, std::optional<QString> bookName = std::nullopt);
    static void goNotesPage();
    static void goPinZiHomePage();
    static void goTimelineEventPage(const TimeLineBox& timeline, Callback callback, bool fromTrash = false);
    static void goPersonGraphPage(const RelationBox& relation, Callback callback = {}, bool fromTrash = false);
    static void goRelationListPage();
    static void goAutoReplacePage();
    static void goMindmapListPage();
    static void goMindMapPage(const MindMapBox& map, Callback callback, bool fromTrash = false);
    static void goDiskFileManagePage();

    // Where goWebPage hands the address (the system's browser unless replaced; tests). It answers
    // whether the desktop took the address.
    static void setUrlOpener(std::function<bool(const QString&)> opener);

private:
    using ResultHandler = std::function<void(const QVariant& result)>;
    static void push(const QString& name, const QVariantMap& arguments = {}, ResultHandler onResult = {});
    static void pushAllowingDuplicates(const QString& name, const QVariantMap& arguments = {},
                                       ResultHandler onResult = {});
    static void replace(const QString& name, const QVariantMap& arguments = {}, ResultHandler onResult = {});
};
