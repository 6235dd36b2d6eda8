/*
 * Keeps the pet page's state in step with the server. Signing in, feeding and coming back from
 * another page do not change the state themselves; they end in getTarroLevel, whose accepted
 * answer goes through applyLevel, the one place that replaces the state and updates the page. The
 * cached level in the settings links the page to the pond: it sets the drawn size before each
 * request and the body parts whenever it changes. Callbacks check that the controller is alive and
 * open before they touch it.
 */
#include "app/pages/com_service/tarro/my_tarro_controller.h"

#include "app/config/app_context.h"
#include "app/network/api/user_api.h"
#include "app/pages/com_service/tarro/tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_level_rules.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/file_dialogs.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;

// Shown as it stands by showWhy; its level ranges and experience points are plain text and do not
// follow the rules used in code.
const QString MyTarroController::kWhyText = u"1. 每日【签到】可获取 5 点成长经验，经验满了Tarro会升级，100 级为满级\n\n"
                                            u"2. 随着等级提升，Tarro会变大，并且变换形态，分分以下 6 个阶段：\n"
                                            u"（1）鱼苗：Lv1～Lv9       \n眼睛+身体+尾巴\n"
                                            u"（2）幼鱼：Lv10～Lv19     \n眼睛+身体+尾巴+嘴巴\n"
                                            u"（3）亚成鱼：Lv20～Lv39   \n眼睛+身体+尾巴+嘴巴+腹鳍\n"
                                            u"（4）成鱼：Lv40～Lv79     \n眼睛+身体+尾巴+嘴巴+腹鳍+背鳍\n"
                                            u"（5）大鱼：Lv80～Lv99    \n眼睛+身体+尾巴+嘴巴+腹鳍+背鳍+鱼鳞\n"
                                            u"（6）鱼王：Lv100\n眼睛+身体+尾巴+嘴巴+腹鳍+背鳍+鱼鳞+丹顶红\n\n"
                                            u"3. 完成【每日任务】可领取鱼粮，投喂鱼粮可以给Tarro增加经验哦～\n"_s;

namespace my_tarro_controller {

const QString kNeedLogin = u"请先登录～"_s;
const QString kNoFood = u"鱼粮不足，完成每日任务获取鱼粮，加油～"_s;

} // namespace my_tarro_controller

namespace mtc = my_tarro_controller;

MyTarroController::MyTarroController(AppContext& app, QObject* parent)
    : RvPageController(parent), _app(app), _tarro(new TarroController(this))
{
    // The body parts follow the cached level at once; the size waits for the next refresh.
    _tarro->setStageLevel(_app.settings.tarroLevel());
    // The level stored by applyLevel reaches the pond through this signal, which is why applyLevel
    // does not tell the pond itself.
    connect(&_app.settings, &AppSettings::tarroLevelChanged, _tarro, &TarroController::setStageLevel);
}

MyTarroController::~MyTarroController() = default;

void MyTarroController::onInit()
{
    RvPageController::onInit();
    // Only this opening request may lead to an automatic sign-in.
    getTarroLevel(true);
}

void MyTarroController::onReady()
{
    RvPageController::onReady();
    platform::ignoreResult(_tarro->setTarroHead(RvSpUtil::getString(TarroController::kTarroHead)),
                           "the path was just read from that preference: writing it back changes nothing");
    _tarro->firstSay();
}

void MyTarroController::onClose()
{
    RvPageController::onClose();
    _tarro->dispose();
}

void MyTarroController::getTarroLevel(bool isFirst)
{
    // The size is taken from the cached level before the request goes out, so a level that arrives
    // with this answer changes the size only at the next refresh.
    _tarro->setDrawingLevel(_app.settings.tarroLevel());
    // With requests 1 and 2 under way the counter is 2, so answer 1 is dropped whenever it
    // arrives. That holds even if request 2 fails: the page then keeps the state it had.
    const quint64 request = ++_levelRequest;
    UserApi::getTarroLevel(
        AccountUtils::getUserId(), AccountUtils::getDeviceId(), this,
        [this, request, isFirst](const ApiResponse<TarroLevelResult>& answer) {
            // A newer refresh has been asked for since: its answer is the one to show.
            if (isClosed() || request != _levelRequest || !answer.isSuccess() || !answer.data)
                return;
            applyLevel(*answer.data, isFirst);
        },
        createCancelToken(), true);
}

void MyTarroController::applyLevel(const TarroLevelResult& answer, bool isFirst)
{
    const MyTarroState next = TarroLevelRules::stateFrom(answer, ToolsClock::currentTimeMillis());
    // Read before the new level is stored, since the comparison for a level-up needs the old one.
    const qint64 cached = _app.settings.tarroLevel();
    platform::ignoreResult(_app.settings.setTarroLevel(next.level),
                           "the level is held for the run; an unwritten preference only delays the pond's size");
    if (TarroLevelRules::isLevelUp(cached, next.level))
        RvToast::showNormal(TarroLevelRules::levelUpText(next.level));
    state = next;
    _app.darkRoom.cachedTarroFood = next.food;
    update();
    // The login check keeps the page from sending a signed-out user to the login page just for
    // opening it. The refresh after the sign-in passes isFirst as false, so this cannot repeat
    // itself.
    if (isFirst && state.canSign && AccountUtils::isLogin())
        doSign();
}

// Coming back from the login page only refreshes the state; the sign-in or feeding that led here
// is not resumed and has to be tapped again.
void MyTarroController::goLogin()
{
    RvToast::showNormal(mtc::kNeedLogin);
    QPointer<MyTarroController> self(this);
    RouteMap::goLoginPage([self] {
        if (self && !self->isClosed())
            self->getTarroLevel();
    });
}

void MyTarroController::doSign()
{
    if (!AccountUtils::isLogin()) {
        goLogin();
        return;
    }
    UserApi::signGet(AccountUtils::getUserId(), AccountUtils::getDeviceId(), this,
                     [this](const ApiResponse<QJsonValue>& answer) {
                         if (isClosed())
                             return;
                         if (answer.isSuccess())
                             RvToast::showSuccess(u"签到成功"_s);
                         // Refreshes after a failure too, so the button shows what the server
                         // holds, for instance when the user has already signed in today.
                         getTarroLevel();
                     });
}

void MyTarroController::onSignButton()
{
    if (state.canSign)
        doSign();
}

void MyTarroController::onFeedButton()
{
    // The stock is the one from the last applied answer; zero, also the case when there is none
    // left, leads to the hint instead of the dialog.
    if (state.food > 0)
        eatFood();
    else
        RvToast::showNormal(mtc::kNoFood);
}

void MyTarroController::eatFood()
{
    if (!AccountUtils::isLogin()) {
        goLogin();
        return;
    }
    RvInputDialogOptions options;
    options.defValue = u"1"_s;
    options.inputFormatters = TextInputFormatUtils::integer();
    QPointer<MyTarroController> self(this);
    RvDialog::showInputDialog(
        u"投喂鱼粮(g)"_s,
        [self](const QString& text) {
            // The dialog can outlive the page, hence the guarded pointer. The typed text is turned
            // into an amount by the level rules, not here.
            if (self && !self->isClosed())
                self->feed(TarroLevelRules::feedAmount(text));
        },
        options);
}

void MyTarroController::feed(qint64 qty)
{
    // The amount is not compared with the stock: the server decides.
    UserApi::eatTarroFood(
        this,
        [this, qty](const ApiResponse<QJsonValue>& answer) {
            // A refused feeding drops no pellets and leaves the stock shown as it was.
            if (isClosed() || !answer.isSuccess())
                return;
            // The food count comes from the server's next answer; nothing is subtracted locally.
            getTarroLevel();
            RvToast::showSuccess(answer.msg.value_or(QString()));
            _tarro->addFood(TarroLevelRules::pelletsFor(qty));
        },
        qty);
}

void MyTarroController::onClaimButton()
{
    QPointer<MyTarroController> self(this);
    auto refresh = [self] {
        if (self && !self->isClosed())
            self->getTarroLevel();
    };
    // A signed-out user goes to the login page and returns here with a refresh, not on to the
    // daily tasks.
    if (AccountUtils::isLogin())
        RouteMap::goDailyTaskPage(refresh);
    else
        RouteMap::goLoginPage(refresh);
}

void MyTarroController::showWhy()
{
    RvMsgDialogOptions options;
    options.title = kWhyTitle;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(kWhyText, options);
}

void MyTarroController::chooseCustomHead()
{
    // With no custom head there is nothing to take off, so the choice between removing and
    // replacing is skipped.
    if (!_tarro->hasCustomTarroHead()) {
        confirmChooseCustomHead();
        return;
    }
    QPointer<MyTarroController> self(this);
    RvDialog::showListDialog({u"取消自定义头部"_s, u"重新选择头部"_s}, [self](int index, const QVariant&) {
        if (!self || self->isClosed())
            return;
        // The index follows the order of the two entries above: 0 takes the custom head off, which
        // an empty path stands for.
        if (index == 0)
            self->setTarroHead(QString());
        else
            self->confirmChooseCustomHead();
    });
}

void MyTarroController::setTarroHead(const QString& path)
{
    const platform::Status stored = _tarro->setTarroHead(path);
    if (!stored.ok())
        RvToast::showNormal(stored.error());
}

void MyTarroController::confirmChooseCustomHead()
{
    RvMsgDialogOptions options;
    options.title = u"温馨提示"_s;
    options.msgTextAlign = Qt::AlignLeft;
    options.btnText = u"开始选择"_s;
    QPointer<MyTarroController> self(this);
    options.onBtnTap = [self] {
        // Where the platform offers no file dialogs, the button does nothing further.
        auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
        if (!self || self->isClosed() || !dialogs)
            return;
        dialogs->openFile(u"选择图片"_s, {u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s}, self,
                          [self](std::optional<QString> path) {
                              // A choice without a path keeps the present head. The check for an
                              // empty one matters, because setTarroHead would take it as a wish to
                              // remove the head.
                              if (self && !self->isClosed() && path && !path->isEmpty())
                                  self->setTarroHead(*path);
                          });
    };
    RvDialog::showMsgDialog(u"建议选择“背景透明”的“大头贴”图片哦～\n\n(将直接引用该图片，如果想一直显示请勿删除该图片哦～)"_s,
                            options);
}
