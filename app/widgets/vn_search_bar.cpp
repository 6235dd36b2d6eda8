/*
 * Wraps the library's search bar in one colour and adds a clear mark inside its field. Text
 * reaches the owner's callback by two paths: the bar's own onChanged report, and clear(), which
 * reports the empty text directly. The mark follows the bar's text controller, so its visibility
 * depends on the text and not on who changed it.
 */
#include "app/widgets/vn_search_bar.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The round clear mark at the end of the field.
class ClearMark : public QAbstractButton {
public:
    explicit ClearMark(const QColor& color) : _color(color)
    {
        setFixedSize(24, 24);
        // Without focus of its own, the mark leaves the keyboard focus where it is when clicked.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setToolTip(QStringLiteral("清除"));
        setAccessibleName(QStringLiteral("清除"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The floating-point rectangle gives the true centre, 12, 12; the integer one would round
        // it to 11, 11 and set the mark off centre.
        const QPointF c = QRectF(rect()).center();
        p.setPen(Qt::NoPen);
        p.setBrush(ThemeUtils::withOpacity(_color, underMouse() ? 0.45 : 0.3));
        p.drawEllipse(c, 7, 7);
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        p.drawLine(c + QPointF(3, -3), c + QPointF(-3, 3));
    }

private:
    QColor _color;
};

} // namespace

VnSearchBar::VnSearchBar(const QColor& color, const QString& hint, std::function<void(const QString&)> onText,
                         double textScale, QWidget* parent)
    : QWidget(parent), _onText(std::move(onText))
{
    RvSearchBarOptions options;
    // The scale is applied to the two heights only, and the font size is handed over unscaled: a
    // scale of 1.5 gives a 60 high row with a 45 high field.
    options.height = 40 * textScale;
    options.fieldHeight = 30 * textScale;
    options.fontSize = 13;
    options.iconColor = color;
    options.textColor = color;
    options.hintColor = ThemeUtils::withOpacity(color, 0.5);
    options.fieldColor = ThemeUtils::withOpacity(color, 0.05);
    options.hintText = hint;
    options.alwaysShowCancel = false;
    options.showCancelOnFocus = false;
    options.onChanged = [this](const QString& text) {
        if (_onText)
            _onText(text);
    };
    _bar = new RvSearchBar(options);

    _clear = new ClearMark(color);
    // Starts hidden; from here on the controller's valueChanged decides.
    _clear->hide();
    connect(_clear, &QAbstractButton::clicked, this, &VnSearchBar::clear);
    if (auto* inside = qobject_cast<QHBoxLayout*>(_bar->fieldBox()->layout())) {
        // Adding it to the layout also makes the mark a child of the field box, which then owns
        // it.
        inside->addWidget(_clear, 0, Qt::AlignVCenter);
        inside->addSpacing(4);
    }
    // The mark is the connection's context, so the connection ends when the mark is destroyed.
    connect(_bar->controller(), &RvTextEditingController::valueChanged, _clear,
            [this] { _clear->setVisible(!_bar->controller()->text().isEmpty()); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_bar);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The text is emptied before the report, so a callback that reads the bar finds it empty already.
// The callback must not delete this widget, because _bar is used again after it.
void VnSearchBar::clear()
{
    _bar->controller()->setText(QString());
    TextFiledUtil::clearFocus(this);
    if (_onText)
        _onText(QString());
    // Emptying counts as a change: the paused-typing report follows as well.
    _bar->field()->startTimer();
}
