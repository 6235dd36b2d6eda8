/*
 * Opens the library's dialogs on the global overlay host. Each opener makes an RvModalRoute,
 * builds a view whose button callbacks hold a guarded pointer to that route, hands the view to the
 * route and pushes it. Choices that close a dialog do so before the caller's callback runs. The
 * loading functions bypass routes and talk to the host directly. Without a host the calls do
 * nothing, and no caller callback runs.
 */
#include "lumenkit/utils/dialog_util.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QPointer>
#include <cmath>

namespace dialog_util {

// Tests for null, not for empty: QString() takes the fallback, while QString("") is kept and gives
// a blank text.
QString orDefault(const QString& text, const QString& fallback)
{
    return text.isNull() ? fallback : text;
}

// Closes the dialog's route, then runs the callback.
std::function<void()> closeThen(const QPointer<RvModalRoute>& route, std::function<void()> then, bool close = true)
{
    // The QPointer turns null if the route is deleted first, so a late call skips the close and
    // still runs the callback. An empty `then` makes this a plain close, and close = false leaves
    // the route open.
    return [route, then = std::move(then), close] {
        if (close && route)
            route->close();
        if (then)
            then();
    };
}

} // namespace dialog_util

void RvDialog::showMsgDialog(const QString& message, const RvMsgDialogOptions& options)
{
    using namespace dialog_util;
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    // Landscape gives 500 wide and at most 350 high, otherwise 450 by 450. A caller's maxHeight
    // replaces only the height and is rounded, so 300.6 becomes 301.
    const bool landscape = RvDialogParts::isLandscape();
    const int width = landscape ? 500 : 450;
    const int maxHeight = int(std::lround(options.maxHeight.value_or(landscape ? 350 : 450)));
    // Made before the view because the view's callbacks need the route, and the route then
    // receives the view.
    auto* route = new RvModalRoute(nullptr);
    QPointer<RvModalRoute> guard(route);
    auto* view = new RvMsgDialog(options.title, message, options.msgTextAlign.value_or(Qt::AlignHCenter),
                                 orDefault(options.btnText, RvIntl::currentResource().iSee()), closeThen(guard, options.onBtnTap),
                                 width, maxHeight);
    route->setContent(view);
    route->setBarrierDismissible(options.barrierDismissible);
    // Separate from onBtnTap: this one is handed to the route, not tied to the button.
    route->setOnComplete(options.onDismiss);
    overlay->push(route);
}

void RvDialog::showConfirmDialog(const QString& message, std::function<void()> onConfirm,
                                 const RvConfirmDialogOptions& options)
{
    using namespace dialog_util;
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    auto* route = new RvModalRoute(nullptr);
    QPointer<RvModalRoute> guard(route);
    // Both buttons close the route first, so a callback may open another dialog without this one
    // still being open. The width is 500 in either orientation unless the caller sets it.
    auto* view = new RvConfirmDialog(options.title, message, options.msgTextAlign.value_or(Qt::AlignHCenter),
                                     orDefault(options.leftBtnText, RvIntl::currentResource().cancel()),
                                     orDefault(options.rightBtnText, RvIntl::currentResource().confirm()),
                                     closeThen(guard, options.onCancel), closeThen(guard, std::move(onConfirm)),
                                     int(std::lround(options.dialogWidth.value_or(500))));
    route->setContent(view);
    route->setBarrierDismissible(true);
    route->setOnComplete(options.onDismiss);
    overlay->push(route);
}

void RvDialog::showCustomDialog(std::function<QWidget*()> content, const RvCustomDialogOptions& options)
{
    using namespace dialog_util;
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    RvCustomDialogLayout layout;
    layout.title = options.title;
    layout.width = int(std::lround(options.width.value_or(450)));
    // Left untouched when no height is given, so the layout keeps its own initial value.
    if (options.height)
        layout.height = int(std::lround(*options.height));
    // The caller's colour wins, then the dialog theme's, then white.
    layout.background = options.bgColor.value_or(
        RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white));
    layout.rightBtnText = orDefault(options.rightBtnText, RvIntl::currentResource().confirm());
    layout.isShowLeft = options.isShowLeft;
    layout.isShowRight = options.isShowRight;
    layout.isShowClose = options.isShowClose;
    layout.topSpace = options.customTopPadding.value_or(36);
    layout.bottomSpace = options.customBottomPadding.value_or(38);
    layout.expandContent = options.expandContent;
    auto* route = new RvModalRoute(nullptr);
    QPointer<RvModalRoute> guard(route);
    // No callback is attached: the left button and the close action just close the route.
    auto onLeft = closeThen(guard, {});
    // With closeWhenTapRight false the callback runs and the dialog stays open, for example while
    // the content still needs correcting.
    auto onRight = closeThen(guard, options.onRightTap, options.closeWhenTapRight);
    // content() is called once, only after a host was found, and must hold a callable. The two
    // closures are passed as copies here because the key handlers below still need them.
    auto* view = new RvCustomDialog(layout, content(), onLeft, onRight);
    route->setContent(view);
    // Esc and Enter are the buttons shown.
    if (options.isShowLeft || options.isShowClose)
        route->setOnEscape(std::move(onLeft));
    // Tied to the button's visibility, so Enter cannot trigger an action the dialog does not
    // offer.
    if (options.isShowRight)
        route->setOnEnter(std::move(onRight));
    route->setBarrierDismissible(options.barrierDismissible);
    route->setOnComplete(options.onDismiss);
    overlay->push(route);
}

void RvDialog::showInputDialog(const QString& title, std::function<void(const QString&)> onConfirm,
                               const RvInputDialogOptions& options)
{
    using namespace dialog_util;
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    RvInputDialogLayout layout;
    layout.title = title;
    layout.hint = options.placeHolder;
    layout.multiline = options.multiline;
    layout.altEnterNewLine = options.altEnterNewLine;
    layout.maxLines = options.maxLines;
    // Passed on as given, with no default text, unlike the right button.
    layout.middleBtnText = options.middleBtnText;
    layout.rightBtnText = orDefault(options.rightBtnText, RvIntl::currentResource().confirm());
    layout.password = options.password;
    layout.maxCharCount = options.maxCharCount;
    layout.inputFormatters = options.inputFormatters;
    layout.customWidgetsBelowInput = options.customWidgetsBelowInput;
    layout.width = int(std::lround(options.dialogWidth.value_or(450)));
    layout.maxHeight = int(std::lround(options.maxHeight.value_or(RvDialogParts::isLandscape() ? 350 : 400)));

    auto* route = new RvModalRoute(nullptr);
    QPointer<RvModalRoute> guard(route);
    // One controller per opening, owned by the route.
    auto* controller = new RvTextEditingController(QString(), route);
    // A null default leaves the fresh controller empty; an empty but non-null one still goes
    // through setValue().
    if (!options.defValue.isNull())
        TextFiledUtil::setValue(controller, options.defValue);
    // With allowEmpty false, "" keeps the dialog open and runs onEmpty if set, while " " counts as
    // text and is confirmed. onConfirm is called without a check, so callers must pass one.
    auto confirm = [guard, onConfirm = std::move(onConfirm), allowEmpty = options.allowEmpty,
                    onEmpty = options.onEmptyCallback](const QString& text) {
        if (allowEmpty || !text.isEmpty()) {
            if (guard)
                guard->close();
            onConfirm(text);
        } else if (onEmpty) {
            onEmpty();
        }
    };
    // Skips the empty test: it closes the dialog and hands over whatever was typed, even "".
    auto middle = [guard, onMiddle = options.onMiddleBtnClick](const QString& text) {
        if (guard)
            guard->close();
        if (onMiddle)
            onMiddle(text);
    };
    auto* view = new RvInputDialog(layout, controller, closeThen(guard, {}), middle, confirm);
    route->setContent(view);
    route->setBarrierDismissible(options.barrierDismissible);
    overlay->push(route);
    route->closeWith(options.owner);
}

QString RvDialog::listLabel(int index, const QVariant& item,
                            const std::function<QString(int, const QVariant&)>& nameConvert)
{
    // The converter takes precedence over the item's type. Without one, the string "A" is labelled
    // "A", a map with title "B" gives "B", and a number such as 5 gives an empty label.
    if (nameConvert)
        return nameConvert(index, item);
    if (item.typeId() == QMetaType::QString)
        return item.toString();
    if (item.typeId() == QMetaType::QVariantMap)
        return item.toMap().value(QStringLiteral("title")).toString();
    return QString();
}

void RvDialog::showListDialog(const QVariantList& items, std::function<void(int, const QVariant&)> onSelect,
                              std::function<QString(int, const QVariant&)> nameConvert)
{
    RvOverlayHost* overlay = RvOverlayHost::global();
    // An empty list opens nothing, so onSelect is never called for it.
    if (!overlay || items.isEmpty())
        return;
    // Built in item order, one label for each item, because the index the view reports is used to
    // look up the item again.
    QStringList labels;
    for (int i = 0; i < items.size(); ++i)
        labels << listLabel(i, items[i], nameConvert);
    auto* route = new RvModalRoute(nullptr);
    QPointer<RvModalRoute> guard(route);
    // Captures its own copy of items, so the selection still works after the caller's list has
    // changed or gone. The index must lie within that list.
    auto* view = new RvListDialog(labels, [guard, items, onSelect = std::move(onSelect)](int index) {
        if (guard)
            guard->close();
        onSelect(index, items[index]);
    });
    route->setContent(view);
    overlay->push(route);
}

void RvDialog::showReasonDialog(std::function<void(int)> onSelect, double width, std::function<QString(int)> label,
                                const QString& title, int count, std::function<void()> onClosed)
{
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    auto* route = new RvModalRoute(nullptr);
    QPointer<RvModalRoute> guard(route);
    // The view gets a label function and a count instead of a finished list. A choice closes the
    // route and then reports just the index; onClosed goes to the route separately.
    auto* view = new RvReasonDialog(title, std::move(label), count,
                                    [guard, onSelect = std::move(onSelect)](int index) {
                                        if (guard)
                                            guard->close();
                                        onSelect(index);
                                    },
                                    width);
    route->setContent(view);
    route->setOnComplete(std::move(onClosed));
    overlay->push(route);
}

void RvDialog::showLoading(const QString& msg)
{
    // Only a null message is replaced by the localized loading text; an empty one is passed on as
    // it is.
    if (RvOverlayHost* overlay = RvOverlayHost::global())
        overlay->showLoading(msg.isNull() ? RvIntl::currentResource().loading() : msg);
}

void RvDialog::showProgress(double fraction, const QString& msg)
{
    // The message goes through unchanged, so a null one gets no default here.
    if (RvOverlayHost* overlay = RvOverlayHost::global())
        overlay->showProgress(fraction, msg);
}

void RvDialog::closeLoading()
{
    if (RvOverlayHost* overlay = RvOverlayHost::global())
        overlay->closeLoading();
}

bool RvDialog::isLoadingShown()
{
    // Reports false when there is no host, matching showLoading(), which shows nothing in that
    // case.
    const RvOverlayHost* overlay = RvOverlayHost::global();
    // Closing it drops it from the host at once.
    return overlay && overlay->loading();
}
