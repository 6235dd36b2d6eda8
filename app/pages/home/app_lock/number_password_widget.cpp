/*
 * Draws a PIN entry as a row of boxes, while an invisible QLineEdit laid over the whole widget
 * takes the typing and holds the text. A change of that text comes through onChanged, which
 * repaints and, at full length, drops the focus and calls onComplete; the handler may then call
 * clearAndFocus for another try. Painting reads the text, focus and read-only state straight from
 * the field, so code that changes one of them has to see to an update(). An endless animation
 * drives the caret's opacity.
 */
#include "app/pages/home/app_lock/number_password_widget.h"

#include "app/utils/theme_utils.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

NumberPasswordWidget::NumberPasswordWidget(int length, QWidget* parent) : QWidget(parent), _length(length)
{
    setFocusPolicy(Qt::StrongFocus);
    _field = new QLineEdit(this);
    _field->setMaxLength(length);
    _field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    _field->setContextMenuPolicy(Qt::NoContextMenu);
    _field->setAccessibleName(QStringLiteral("数字密码"));
    // Present for the keyboard and input methods, seen only through the boxes.
    auto* invisible = new QGraphicsOpacityEffect(_field);
    invisible->setOpacity(0);
    _field->setGraphicsEffect(invisible);
    _field->installEventFilter(this);
    // A click anywhere focuses the field; none places its caret or selects in it.
    _field->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusProxy(_field);
    connect(_field, &QLineEdit::textChanged, this, &NumberPasswordWidget::onChanged);

    _cursor = new QVariantAnimation(this);
    _cursor->setDuration(2000);
    _cursor->setStartValue(1.0);
    _cursor->setKeyValueAt(0.5, 0.0);
    _cursor->setEndValue(1.0);
    _cursor->setLoopCount(-1);
    connect(_cursor, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _cursorOpacity = value.toDouble();
        // Repaints just the box with the caret. The index is capped, so with six of six typed it
        // stays at 5 instead of naming a box past the row.
        if (_field->hasFocus())
            update(boxRect(std::min<int>(int(_field->text().size()), _length - 1)).toAlignedRect().adjusted(-2, -2, 2, 2));
    });
    _cursor->start();
    const QSize size = sizeHint();
    setMinimumSize(size);
    _field->setGeometry(rect());
}

QSize NumberPasswordWidget::sizeHint() const
{
    // Room for the boxes' shadow below them.
    return {_length * kBoxWidth + (_length - 1) * kGap + 2, kBoxHeight + 6};
}

QString NumberPasswordWidget::text() const { return _field->text(); }

QRectF NumberPasswordWidget::boxRect(int index) const
{
    const double rowWidth = _length * kBoxWidth + (_length - 1) * kGap;
    const double left = (width() - rowWidth) / 2;
    return {left + index * (kBoxWidth + kGap), 2, double(kBoxWidth), double(kBoxHeight)};
}

void NumberPasswordWidget::clearAndFocus()
{
    _field->clear();
    update();
    QPointer<QLineEdit> field(_field);
    // The focus is set from the event loop, so when a completed code led here, the key event
    // behind it is finished first.
    QTimer::singleShot(0, this, [field] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
}

void NumberPasswordWidget::setInputAllowed(bool allowed)
{
    // Read-only rather than disabled: the field can keep the focus and clear() still works on it,
    // while paintEvent drops the caret and the accent border.
    _field->setReadOnly(!allowed);
    update();
}

void NumberPasswordWidget::onChanged(const QString& text)
{
    update();
    // A handler that calls clearAndFocus() re-enters this method through clear(), with an empty
    // text that fails this test, so onComplete does not run a second time.
    if (text.size() == _length) {
        _field->clearFocus();
        if (onComplete)
            onComplete(text);
    }
}

void NumberPasswordWidget::mousePressEvent(QMouseEvent*) { _field->setFocus(Qt::MouseFocusReason); }

void NumberPasswordWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A field that still holds digits, such as a finished code, is not given the focus again.
    if (_field->text().isEmpty()) {
        QPointer<QLineEdit> field(_field);
        QTimer::singleShot(0, this, [field] {
            if (field)
                field->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool NumberPasswordWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The boxes show the field's focus.
    if (watched == _field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The event is only watched: the base returns false, so the field still handles it.
    return QWidget::eventFilter(watched, event);
}

void NumberPasswordWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _field->setGeometry(rect());
}

void NumberPasswordWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ThemeUtils::isDarkMode();
    const bool focused = _field->hasFocus() && !_field->isReadOnly();
    const int typed = int(_field->text().size());
    QColor shade = dark ? QColor::fromRgba(0x42000000) : QColor::fromRgba(0xFF9E9E9E);
    if (!dark)
        shade.setAlphaF(0.3f);
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    for (int i = 0; i < _length; ++i) {
        const QRectF box = boxRect(i);
        // A soft shadow one pixel below the box.
        for (int spread = 3; spread >= 1; --spread) {
            QColor layer = shade;
            // The layers overlap and add up towards the box: a shade of alpha 0.3 gives 0.075, 0.1
            // and 0.15 from the outermost in. The largest reaches 2.5 pixels below the box, within
            // the 4 that sizeHint() leaves there.
            layer.setAlphaF(shade.alphaF() / float(spread + 1));
            p.setPen(Qt::NoPen);
            p.setBrush(layer);
            p.drawRoundedRect(box.adjusted(-spread / 2.0, 1 - spread / 2.0, spread / 2.0, 1 + spread / 2.0), 8, 8);
        }
        // With two of six typed, boxes 0 and 1 show a dot and box 2 the caret; with all six typed
        // no box is current.
        const bool current = i == typed && focused;
        QPen border(current ? accent : QColor::fromRgba(dark ? 0xFF999999 : 0xFFCCCCCC), 1.5);
        p.setPen(border);
        p.setBrush(QColor::fromRgba(dark ? 0xFF1E1E1E : 0xFFF8F8F8));
        // Half of the 1.5 wide pen falls on each side of the path, so this inset keeps the border
        // inside the box.
        p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        p.setPen(Qt::NoPen);
        if (i < typed) {
            p.setBrush(dark ? QColor(Qt::white) : QColor::fromRgba(0xFF262626));
            p.drawEllipse(box.center(), 5, 5);
        } else if (current) {
            QColor caret = accent;
            caret.setAlphaF(float(_cursorOpacity));
            p.fillRect(QRectF(box.center().x() - 1, box.center().y() - 10, 2, 20), caret);
        }
    }
}
