#include "app/widgets/vn_drop_button.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QAbstractItemView>
#include <QPainter>

VnDropButton::VnDropButton(const QList<QVariant>& items, const QVariant& initial, Label label,
                           std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : QComboBox(parent), _items(items), _initial(initial), _current(initial), _onChanged(std::move(onChanged))
{
    const auto common = RvThemeManager::getCommonConfig();
    const QColor text = QColor::fromRgba(common.contentTextColor.value_or(0xFF595959));
    const QColor page = QColor::fromRgba(common.pageBgColor.value_or(0xFFF5F6F9));
    // Only the size is the button's own: the face comes from the window, as for the settings rows
    // beside it (the application font holds the user's font or the default one).
    QFont font;
    font.setPixelSize(15);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, text);
    setPalette(palette);
    setFrame(false);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // As wide as its content, wherever it is placed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    view()->setTextElideMode(Qt::ElideRight);
    setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; color: %1; padding: 0 2px; }"
                                 "QComboBox::drop-down { border: none; width: 30px; }"
                                 "QComboBox QAbstractItemView { background: %2; color: %1; border: none; outline: 0; }")
                      .arg(text.name(QColor::HexArgb), page.name(QColor::HexArgb)));
    for (const QVariant& item : _items)
        addItem(label ? label(item) : item.toString(), item);
    showValue(_current);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= _items.size())
            return;
        _current = _items.at(index);
        if (_onChanged)
            _onChanged(_current);
    });
}

void VnDropButton::showValue(const QVariant& value)
{
    setCurrentIndex(int(_items.indexOf(value)));
}

void VnDropButton::setInitialValue(const QVariant& initial)
{
    if (initial == _initial)
        return;
    _initial = initial;
    _current = initial;
    showValue(_current);
}

void VnDropButton::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    // The drop-down arrow in the 30-wide end area, in the text colour.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Text), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(width() - 15, height() / 2.0);
    p.drawPolyline(QPolygonF({c + QPointF(-5, -2.5), c + QPointF(0, 2.5), c + QPointF(5, -2.5)}));
}
