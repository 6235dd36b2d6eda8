/*
 * Supplies the tiles of a service page and the actions behind them. tiles() builds the full list
 * and shownTiles() narrows it to those that can be opened; the open callbacks navigate through
 * RouteMap, show a dialog or, for the tutorial, ask the server for the address first. The reported
 * row height is kept in state and announced through update().
 */
#include "app/pages/com_service/com_service_controller.h"
#include "lumenkit/utils/rv_trace.h"

#include "app/config/web_pages.h"
#include "app/network/api/common_api.h"
#include "app/pages/com_service/name_helper/name_helper_page.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/theme_utils.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;

ComServiceController::ComServiceController(QObject* parent) : RvPageController(parent) {}

void ComServiceController::onClose()
{
    stopRotate();
    RvPageController::onClose();
}

QList<ComServiceTile> ComServiceController::tiles()
{
    // The tutorial tile's callback can outlive this controller in a list held elsewhere, so it
    // holds a guarded pointer and does nothing once the controller is gone.
    QPointer<ComServiceController> self(this);
    return {
        {u"废纸篓"_s, u"加入废纸篓的数据，可以在这里恢复"_s, RouteMap::recycleBin, [] { RouteMap::goRecycleBinPage(false); }},
        {u"我的Tarro"_s, u"养一条Tarro，看着它长大"_s, RouteMap::myTarro, [] { RouteMap::goMyTarroPage(); }},
        {u"每日任务"_s, u"完成每日任务，奖励鱼粮，可投喂Tarro"_s, RouteMap::dailyTask, [] { RouteMap::goDailyTaskPage(); }},
        {u"灵感便签"_s, u"灵感转瞬即逝，记录下来，随时查看"_s, RouteMap::notes, [] { RouteMap::goNotesPage(); }},
        {u"取名助手"_s, u"随机生成人名、地名等，取名不再烦恼"_s, RouteMap::nameHelper, [] { showNameHelperDialog(); }},
        {u"网站助手"_s, u"管理常用的网站，比如灵感，素材网站等"_s, RouteMap::webHelper, [] { RouteMap::goWebHelper(); }},
        {u"快捷短语"_s, u"管理常用的短语，用于快捷输入"_s, RouteMap::shortWordManage,
         [] { RouteMap::goShortWordManagePage(); }},
        {u"自动替换"_s, u"正文输入文字A，自动替换成文字B"_s, RouteMap::autoReplace, [] { RouteMap::goAutoReplacePage(); }},
        {u"拼字房间"_s, u"邀请好友来拼字，码字不再枯燥"_s, RouteMap::pinZiHome,
         [] {
             // Login is checked when the tile is opened, not when the list is built, so a list
             // made before signing in still works afterwards.
             if (AccountUtils::isLogin())
                 RouteMap::goPinZiHomePage();
             else
                 RouteMap::goLoginPage();
         }},
        {u"角色关系图"_s, u"助您理清角色之间的关系"_s, RouteMap::relationList, [] { RouteMap::goRelationListPage(); }},
        {u"思维导图"_s, u"可用于辅助整理大纲细纲等"_s, RouteMap::mindmapList, [] { RouteMap::goMindmapListPage(); }},
        {u"使用教程"_s, u"查看使用说明书，不会用的看这里"_s, QString(),
         [self] {
             if (self)
                 self->getLessonUrl();
         }},
    };
}

QList<ComServiceTile> ComServiceController::shownTiles(const std::function<bool(const QString&)>& hasPage)
{
    QList<ComServiceTile> shown;
    // An empty route means there is no page to look up, so the tutorial tile passes without asking
    // hasPage.
    for (ComServiceTile& tile : tiles())
        if (tile.open && (tile.route.isEmpty() || hasPage(tile.route)))
            shown.append(std::move(tile));
    return shown;
}

void ComServiceController::rowHeightChanged(int row, double height)
{
    qCDebug(lcTrace).noquote() << u"第 "_s + QString::number(row) + u" 行高度 = "_s + QString::number(height);
    // Only the first row sets the height, and an unchanged value stops here, so reporting the same
    // height again triggers no further update.
    if (row != 0 || state.itemHeight == height)
        return;
    state.itemHeight = height;
    update();
}

std::pair<QString, QString> ComServiceController::lessonOf(const QList<GetDicByTypeEntity>& rows)
{
    if (rows.isEmpty())
        return {WebPages::kLessonTitle, WebPages::lessonUrl()};
    // Each half falls back separately: a row with a name but no note gives that name with the
    // default address.
    const GetDicByTypeEntity& first = rows.first();
    return {first.dicName.value_or(WebPages::kLessonTitle), first.dicNote.value_or(WebPages::lessonUrl())};
}

void ComServiceController::getLessonUrl()
{
    CommonApi::getDicByType(
        kLessonDicType, ThemeUtils::isDarkMode(), this,
        [](const ApiResponse<QList<GetDicByTypeEntity>>& answer) {
            // A failed answer opens nothing, whereas a successful one without rows still opens the
            // default lesson page.
            if (!answer.isSuccess())
                return;
            const auto [title, url] = lessonOf(answer.data.value_or(QList<GetDicByTypeEntity>()));
            RouteMap::goWebPage(title, ThemeUtils::wrapUrlWithDarkMode(url));
        },
        createCancelToken());
}
