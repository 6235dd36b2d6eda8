/*
 * Builds the start dialog and carries its two inputs to the caller. show() makes the form rows
 * first and shares them between the content widget, which renders them, and the start button,
 * which reads them back through modeValue() and targetText(). The presets come from preferences
 * that are only read here; the controller writes them when a room opens. Picking another mode
 * sends the target row through applyMode() and then redraws it.
 */
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_start_dialog.h"

#include "app/my_app.h"
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_rules.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/text_highlight.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace dark_room_start_dialog {

constexpr double kMaxWidth = 500;
constexpr int kNoticeFontSize = 14;
constexpr int kSidePadding = 16;

// The notice's rounded box in a light tint of the accent colour.
class NoticeBox : public QWidget {
public:
    explicit NoticeBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The accent is read at each paint, whereas the icon and the text are given theirs once,
        // in the constructor.
        p.setBrush(ThemeUtils::withOpacity(QColor::fromRgba(ThemeUtils::getLightColor()), 0.08));
        p.drawRoundedRect(rect(), 8, 8);
    }
};

QTextCharFormat noticeStyle(const QColor& color)
{
    QTextCharFormat style;
    style.setForeground(color);
    const QString custom = MyApp::customFontFamily();
    style.setFontFamilies(QStringList{custom.isEmpty() ? MyApp::kDefaultFontFamily : custom});
    // QTextCharFormat has a size setter for points only, so the pixel size is set as a property.
    style.setProperty(QTextFormat::FontPixelSize, kNoticeFontSize);
    return style;
}

} // namespace dark_room_start_dialog

using namespace dark_room_start_dialog;

// The sentence must go on containing kNoticeHighlight word for word, because the constructor
// passes both to TextHighlight. The 2g repeats the controller's kEscapeCost as plain text, so a
// new cost has to be entered here too.
QString DarkRoomStartDialog::noticeText(qint64 cachedTarroFood)
{
    return QStringLiteral("在小黑屋模式下，Pennova 将全屏显示且无法退出，直到您完成预设的写作目标，如果主动逃离，"
                          "将惩罚 2g 鱼粮，鱼粮不足时不可逃离，当前鱼粮：") +
           QString::number(cachedTarroFood) + QStringLiteral("g，请谨慎填写。");
}

RvFormEntities DarkRoomStartDialog::buildForm()
{
    qint64 lastMode = RvSpUtil::getInt(kLastModeKey, DarkRoomRules::kWords);
    // A stored number outside 0 to 2 has no name; falling back to the word mode keeps the preset
    // on one of the three options.
    if (DarkRoomRules::modeName(lastMode).isEmpty())
        lastMode = DarkRoomRules::kWords;
    const std::optional<qint64> lastTarget = RvSpUtil::findInt(kLastTargetKey);
    // The stored number is shown without a range check; DarkRoomRules::start() checks it when the
    // user presses the button.
    const QString typed = lastTarget ? QString::number(*lastTarget) : QString();

    QList<RadioData> modes;
    // Each option's value is the mode number as text, the form that DarkRoomRules::modeOf() turns
    // back into a mode.
    for (qint64 mode : {DarkRoomRules::kWords, DarkRoomRules::kStay, DarkRoomRules::kActive})
        modes.append({DarkRoomRules::modeName(mode), QString::number(mode)});
    auto modeRow = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = QStringLiteral("锁定方式"),
        .itemType = ItemType::radio,
        .itemId = kModeId,
        .valueForShow = DarkRoomRules::modeName(lastMode),
        .valueForSubmit = QString::number(lastMode),
        .radioData = modes,
    });
    auto targetRow = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = QStringLiteral("设定目标"),
        .itemType = ItemType::edit,
        .itemId = kTargetId,
        .valueForShow = typed,
        .valueForSubmit = typed,
        .hideDivider = true,
        .inputType = Qt::ImhDigitsOnly,
    });
    // The field always follows the preset mode, also when no target is stored: a stay-time mode
    // with the word target's range would invite a number the dialog then refuses.
    applyMode(*targetRow, lastMode, true);
    // The handler is stored in the mode row and holds the target row weakly, so it does not
    // prolong that row's life. Once the row is gone, a choice changes nothing.
    modeRow->onRadioChanged = [row = std::weak_ptr<RvFormEntity>(targetRow)](RvFormEntity&, const RadioData& option) {
        if (auto target = row.lock()) {
            applyMode(*target, DarkRoomRules::modeOf(option.value), false);
            // The row may already be on screen here, unlike at the preset above, which runs before
            // the form is rendered.
            target->updateWidget();
        }
    };
    return {modeRow, targetRow};
}

void DarkRoomStartDialog::applyMode(RvFormEntity& target, qint64 mode, bool keepValue)
{
    const DarkRoomRules::TargetField field = DarkRoomRules::targetField(mode);
    target.hint = field.hint;
    target.unit = field.unit;
    // Only the upper limit goes to the formatter; the lower one, 10 words or 1 minute, is left to
    // DarkRoomRules::start().
    target.inputFormatters = TextInputFormatUtils::maxInter(field.cap);
    // A number typed for one mode may not fit another: 2000 is a valid word target but far above
    // 360 minutes. Both values are cleared together so that the shown and the submitted text
    // agree.
    if (!keepValue) {
        target.valueForShow = QString();
        target.valueForSubmit = QString();
    }
}

QString DarkRoomStartDialog::modeValue(const RvFormEntities& form)
{
    const auto row = RvFormUtil::findEntityByItemId(form, kModeId);
    // The fallback "0" is the word mode, the same one modeOf() gives for a value it does not know.
    return row && !row->valueForSubmit.isNull() ? row->valueForSubmit.toString() : QStringLiteral("0");
}

QString DarkRoomStartDialog::targetText(const RvFormEntities& form)
{
    const auto row = RvFormUtil::findEntityByItemId(form, kTargetId);
    // This reads the shown text, not the submitted value, so the rules judge what stands in the
    // field.
    return row ? row->valueForShow.value_or(QString()) : QString();
}

void DarkRoomStartDialog::show(qint64 cachedTarroFood, double windowWidth,
                               std::function<bool(const QString&, const QString&)> onStart)
{
    // The rows outlive the dialog's widgets; the view is known once the dialog has made it.
    const RvFormEntities form = buildForm();
    // The button's handler is set up before the widget exists, so it shares this holder with the
    // builder below, which fills it in. The QPointer inside turns null when the widget is
    // destroyed.
    auto view = std::make_shared<QPointer<DarkRoomStartDialog>>();
    RvCustomDialogOptions options;
    options.title = kTitle;
    // A width of 0 or less counts as not given and takes the full 500; 420 stays 420, and 1200
    // becomes 500.
    options.width = std::min(windowWidth > 0 ? windowWidth : kMaxWidth, kMaxWidth);
    options.rightBtnText = QStringLiteral("开始");
    // Closing is left to onRightTap, so a refused target leaves the dialog open for another try.
    options.closeWhenTapRight = false;
    options.expandContent = true;
    options.onRightTap = [form, view, onStart = std::move(onStart)] {
        // The view is tested last, after onStart has run, because the dialog may be gone by then.
        if (onStart && onStart(modeValue(form), targetText(form)) && *view)
            RvModalRoute::closeRouteOf(*view);
    };
    RvDialog::showCustomDialog(
        [form, view, cachedTarroFood] {
            auto* content = new DarkRoomStartDialog(cachedTarroFood, form);
            *view = content;
            return static_cast<QWidget*>(content);
        },
        options);
}

DarkRoomStartDialog::DarkRoomStartDialog(qint64 cachedTarroFood, RvFormEntities form, QWidget* parent)
    : QWidget(parent), _form(std::move(form))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Made without a parent, the notice gets one when its margin layout joins the column, and is
    // then deleted along with this widget.
    auto* notice = new NoticeBox;
    auto* noticeRow = new QHBoxLayout(notice);
    noticeRow->setContentsMargins(12, 10, 12, 10);
    noticeRow->setSpacing(8);
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    auto* icon = new VnSvgImage(QStringLiteral("assets/images/svg/ic_svg_info.svg"), accent, 18);
    noticeRow->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new TextHighlight(noticeStyle(palette().color(QPalette::WindowText)), noticeStyle(accent),
                                   noticeText(cachedTarroFood), kNoticeHighlight);
    text->setObjectName(QStringLiteral("darkRoomNotice"));
    noticeRow->addWidget(text, 1);
    // The form rows bring their own side padding; the notice takes the same.
    auto* noticeMargin = new QHBoxLayout;
    noticeMargin->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    noticeMargin->addWidget(notice);
    column->addLayout(noticeMargin);
    // The constructor's parameter has been moved from, so the rows have to come from the member.
    column->addWidget(RvFormUtil::renderFormColumn(_form));
}
