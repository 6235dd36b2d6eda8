/*
 * Builds a row of a decorated field box and a cancel label, and ties both to one text field. The
 * field reports its focus into _hasFocus, which together with the options decides whether the
 * label shows, and passes text to onChanged after a typing delay. The field takes its controller
 * when it is built, so a new controller means a new field, while the rest of the row stays. A tap
 * on the label runs cancel, whose steps depend on their order.
 */
#include "lumenkit/widgets/searchBar/rv_search_bar.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace rv_search_bar_detail {

// The field box: the decoration painted under the icon and the text field.
class FieldBox : public QWidget {
public:
    explicit FieldBox(RvBoxDecoration decoration) : _decoration(std::move(decoration)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        _decoration.paint(painter, QRectF(rect()));
    }

private:
    RvBoxDecoration _decoration;
};

} // namespace rv_search_bar_detail

RvSearchBar::RvSearchBar(const RvSearchBarOptions& options, QWidget* parent) : QWidget(parent), _options(options)
{
    setFixedHeight(int(options.height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A controller made here is a child of the bar and goes with it. One passed in is not deleted
    // by the bar, and the guarded pointer turns null if it is destroyed elsewhere.
    _controller = options.controller ? options.controller : new RvTextEditingController(QString(), this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);

    RvBoxDecoration decoration;
    decoration.color = options.fieldColor;
    decoration.borderRadius = 4;
    _box = new rv_search_bar_detail::FieldBox(decoration);
    _box->setFixedHeight(int(options.fieldHeight));
    auto* inside = new QHBoxLayout(_box);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    inside->addSpacing(iconGap());
    QWidget* icon = options.searchIcon;
    if (!icon) {
        icon = RvImage::libraryPicture(QStringLiteral("assets/images/common/ic_search_16.png"), 16, options.iconColor);
    }
    inside->addWidget(icon, 0, Qt::AlignVCenter);
    inside->addSpacing(8);
    row->addWidget(_box, 1, Qt::AlignVCenter);

    auto* label = new QLabel(RvIntl::currentResource().cancel());
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    // The caller's colour comes first, then the theme's primary colour, then a fixed fallback.
    palette.setColor(QPalette::WindowText, options.cancelColor.value_or(QColor::fromRgba(
                                               RvThemeManager::getCommonConfig().primaryColor.value_or(0xFF3A559B))));
    label->setPalette(palette);
    // Drawn in its own colour whatever the parent's text role (a bar inside a button, say).
    label->setForegroundRole(QPalette::WindowText);
    label->setContentsMargins(8, 4, 8, 4);
    _cancel = new RvInkWell(label);
    _cancel->setRadius(4);
    _cancel->setSplash(true);
    _cancel->setOnTap([this] { cancel(); });
    // The wrapper carries the 8 pixel gap, so hiding it removes the gap along with the label.
    // updateCancel finds it by its object name.
    auto* cancelPart = new QWidget;
    auto* cancelRow = new QHBoxLayout(cancelPart);
    cancelRow->setContentsMargins(8, 0, 0, 0);
    cancelRow->addWidget(_cancel);
    cancelPart->setObjectName(QStringLiteral("cancelPart"));
    row->addWidget(cancelPart, 0, Qt::AlignVCenter);

    // Both calls need what was built above: the field is appended to the box's layout after the
    // icon, and the wrapper must already be a descendant of the bar to be found.
    rebuildField();
    updateCancel();
}

int RvSearchBar::iconGap() const
{
    return _options.fieldColor.alpha() == 0 ? 0 : 12;
}

void RvSearchBar::rebuildField()
{
    auto* inside = static_cast<QHBoxLayout*>(_box->layout());
    // The old field leaves the layout at once, so the new one takes its place after the icon. Its
    // deletion waits for the event loop, in case it is still handling an event of its own.
    if (_field) {
        inside->removeWidget(_field);
        _field->deleteLater();
    }
    RvTextFiledOptions field;
    field.hintText = _options.hintText.isNull() ? RvIntl::currentResource().search() : _options.hintText;
    field.autofocus = _options.autofocus;
    field.fontSize = _options.fontSize;
    field.textColor = _options.textColor;
    field.hintColor = _options.hintColor;
    field.cursorColor = _options.cursorColor;
    field.controller = _controller;
    field.contentPadding = QMargins();
    field.showBorder = false;
    field.onFocusChange = [this](bool focused) {
        _hasFocus = focused;
        updateCancel();
    };
    // Enter starts no search of its own: the paused typing already reported the text.
    field.onSubmitted = [](const QString&) {};
    field.onDelayChanged = [this](const QString& text) {
        if (_options.onChanged)
            _options.onChanged(text);
    };
    field.delayMilliseconds = 500;
    _field = new RvTextFiled(field);
    inside->addWidget(_field, 1, Qt::AlignVCenter);
}

void RvSearchBar::setController(RvTextEditingController* controller)
{
    // Null is ignored rather than clearing the controller, and passing the current one again keeps
    // the present field.
    if (!controller || controller == _controller)
        return;
    // Must be set before the rebuild, which hands _controller to the new field. The replaced
    // controller isn't deleted here.
    _controller = controller;
    rebuildField();
}

bool RvSearchBar::isCancelShown() const
{
    return _options.alwaysShowCancel || (_options.showCancelOnFocus && _hasFocus);
}

void RvSearchBar::updateCancel()
{
    if (QWidget* part = findChild<QWidget*>(QStringLiteral("cancelPart")))
        part->setVisible(isCancelShown());
}

void RvSearchBar::cancel()
{
    TextFiledUtil::clearFocus(this);
    // A waiting report is dropped before the text is emptied and the owner is told, so text typed
    // less than 500 ms ago isn't reported after the cancel.
    _field->cancelDelay();
    // The controller may be gone by now if its owner has destroyed it.
    if (_controller)
        _controller->setText(QString());
    if (_options.onCancel)
        _options.onCancel();
}
