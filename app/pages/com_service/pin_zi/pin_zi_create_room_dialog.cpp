/*
 * Builds the rows of the create-room dialog, reads them back and runs the confirm step. show makes
 * the rows once and shares them between the widget that displays them and the confirm handler, so
 * what the user types is what confirm reads. From there the values go through
 * PinZiCreateRoom::check, then the caller's create function, and on success into
 * PinZiRoomSettings, from which buildForm fills the next dialog.
 */
#include "app/pages/com_service/pin_zi/pin_zi_create_room_dialog.h"

#include "app/pages/com_service/pin_zi/pin_zi_room_settings.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace pin_zi_create_room_dialog {

QString modeLabel(const QString& mode)
{
    return mode == PinZiCreateRoom::kTime ? QStringLiteral("时长模式") : QStringLiteral("字数模式");
}

// Changes the row's data only; a row already on screen also needs updateWidget.
void applyMode(RvFormEntity& goal, const QString& mode)
{
    goal.title = PinZiCreateRoom::goalTitle(mode);
    goal.hint = PinZiCreateRoom::goalHint(mode);
}

// A number that was not remembered leaves the row empty, so its hint can show instead of a 0.
QString numberText(std::optional<qint64> value)
{
    return value ? QString::number(*value) : QString();
}

// A row that is missing or has no value reads as empty text, which check then handles like an
// emptied field.
QString rowText(const RvFormEntities& form, const QString& id)
{
    const auto row = RvFormUtil::findEntityByItemId(form, id);
    return row ? row->valueForShow.value_or(QString()) : QString();
}

} // namespace pin_zi_create_room_dialog

using namespace pin_zi_create_room_dialog;

RvFormEntities PinZiCreateRoomDialog::buildForm()
{
    const PinZiRoomDefaults defaults = PinZiRoomSettings::read();
    // Without a remembered mode the form starts in character mode, the same default that check
    // applies.
    const QString mode = defaults.mode.isEmpty() ? PinZiCreateRoom::kCount : defaults.mode;
    auto modeRow = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = QStringLiteral("拼字模式"),
        .itemType = ItemType::radio,
        .itemId = kModeId,
        .valueForShow = modeLabel(mode),
        .valueForSubmit = mode,
        .radioData = QList<RadioData>{{QStringLiteral("字数模式"), PinZiCreateRoom::kCount},
                                      {QStringLiteral("时长模式"), PinZiCreateRoom::kTime}},
    });
    const QString goal = numberText(defaults.goal);
    // Title and hint are left out here because they depend on the mode; applyMode sets them below,
    // as it does when the mode changes.
    auto goalRow = std::make_shared<RvFormEntity>(RvFormEntity{
        .itemType = ItemType::edit,
        .itemId = kGoalId,
        .valueForShow = goal,
        .valueForSubmit = goal,
        .inputType = Qt::ImhDigitsOnly,
        .inputFormatters = TextInputFormatUtils::maxInter(20000),
    });
    applyMode(*goalRow, mode);
    const QString maxUsers = numberText(defaults.maxUsers);
    auto maxRow = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = QStringLiteral("最大人数"),
        .itemType = ItemType::edit,
        .itemId = kMaxId,
        .valueForShow = maxUsers,
        .valueForSubmit = maxUsers,
        .hint = QStringLiteral("2～50人"),
        .inputType = Qt::ImhDigitsOnly,
        .inputFormatters = TextInputFormatUtils::maxInter(50),
    });
    auto passwordRow = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = QStringLiteral("密码(可选)"),
        .itemType = ItemType::edit,
        .itemId = kPasswordId,
        .valueForShow = defaults.password,
        .valueForSubmit = defaults.password,
        .hint = QStringLiteral("6位数密码"),
        .hideDivider = true,
        .maxCharCount = 6,
        .obscureText = true,
        .inputType = Qt::ImhDigitsOnly,
        .inputFormatters = TextInputFormatUtils::numbers(),
    });
    // Only title and hint follow the mode; the goal's value stays. A goal of 5000 kept from
    // character mode is therefore refused by check in time mode, where 720 is the most. The row is
    // held weakly, so this handler does not keep it alive once the form is gone.
    modeRow->onRadioChanged = [row = std::weak_ptr<RvFormEntity>(goalRow)](RvFormEntity&, const RadioData& option) {
        if (auto goal = row.lock()) {
            applyMode(*goal, option.value);
            goal->updateWidget();
        }
    };
    return {modeRow, goalRow, maxRow, passwordRow};
}

PinZiRoomForm PinZiCreateRoomDialog::formValues(const RvFormEntities& form)
{
    PinZiRoomForm values;
    // The mode is taken from valueForSubmit ("count" or "time"), since valueForShow holds the
    // label for the user. With no value the mode stays empty, and check takes that as "count".
    if (const auto mode = RvFormUtil::findEntityByItemId(form, kModeId); mode && !mode->valueForSubmit.isNull())
        values.mode = mode->valueForSubmit.toString();
    values.goal = rowText(form, kGoalId);
    values.maxUsers = rowText(form, kMaxId);
    values.password = rowText(form, kPasswordId);
    return values;
}

bool PinZiCreateRoomDialog::confirm(const RvFormEntities& form, const Create& create)
{
    const auto request = PinZiCreateRoom::check(formValues(form));
    if (!request) {
        RvToast::showNormal(request.error());
        return false;
    }
    // The request must succeed before anything is stored, so a refused one leaves the remembered
    // values as they were.
    if (const auto sent = create(*request); !sent) {
        RvToast::showNormal(sent.error());
        return false;
    }
    // Stores the checked values, not the typed ones: an emptied maximum is remembered as 2.
    PinZiRoomSettings::store(request->mode, request->goal, request->maxUsers, request->password);
    return true;
}

void PinZiCreateRoomDialog::show(Create create)
{
    // The rows outlive the dialog's widgets; the view is known once the dialog has made it.
    const RvFormEntities form = buildForm();
    // The confirm handler is made before the widget exists, so both lambdas share this holder and
    // the builder fills it in later. The QPointer inside turns null when the widget is destroyed.
    auto view = std::make_shared<QPointer<PinZiCreateRoomDialog>>();
    RvCustomDialogOptions options;
    options.title = kTitle;
    options.width = 450;
    // The confirm button must not close the dialog by itself, or a refused value would lose the
    // form; the handler below closes it after confirm returns true.
    options.closeWhenTapRight = false;
    options.onRightTap = [form, view, create = std::move(create)] {
        // confirm runs first and does its work even if the view is gone; the second test only
        // decides whether there is still something to close.
        if (confirm(form, create) && *view)
            RvModalRoute::closeRouteOf(*view);
    };
    RvDialog::showCustomDialog(
        [form, view] {
            auto* content = new PinZiCreateRoomDialog(form);
            *view = content;
            return static_cast<QWidget*>(content);
        },
        options);
}

PinZiCreateRoomDialog::PinZiCreateRoomDialog(RvFormEntities form, QWidget* parent)
    : QWidget(parent), _form(std::move(form))
{
    setObjectName(QStringLiteral("pinZiCreateRoomDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Renders the member's rows, the same shared entities that show handed to the confirm handler.
    column->addWidget(RvFormUtil::renderFormColumn(_form));
}
