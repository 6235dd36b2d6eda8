/*
 * Draws one tab by hand and keeps a real child button for the cross, whose press is passed on as
 * closeRequested. Measuring, eliding and painting share nameFont, so the width asked for in
 * sizeHint is the width the name needs when drawn.
 */
#include "app/widgets/custom_edit_titlte_bar/browser_tab_item.h"

#include "app/widgets/close_button.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

BrowserTabItem::BrowserTabItem(const BrowserTab& tab, bool selected, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), _tab(tab), _selected(selected), _color(color)
{
    setText(tab.name);
    setAccessibleName(tab.name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The tab takes its hinted width, or less under a lower maximum, and fills the row's height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    _close = new CloseButton(selected, [this] { Q_EMIT closeRequested(); }, this);
    QPalette p = _close->palette();
    p.setColor(QPalette::WindowText, color);
    _close->setPalette(p);
}

QFont BrowserTabItem::nameFont() const
{
    QFont f = font();
    // Pixel sizes are whole numbers: 11.5 rounds to 12.
    f.setPixelSize(int(std::lround(kNameSize)));
    f.setWeight(_selected ? QFont::DemiBold : QFont::Normal);
    return f;
}

QSize BrowserTabItem::sizeHint() const
{
    const int name = QFontMetrics(nameFont()).horizontalAdvance(text());
    // A name 60 wide with a cross 20 wide gives 8 + 60 + 20 + 8 = 96.
    const int full = kPadding + name + _close->sizeHint().width() + kPadding;
    return {full, QFontMetrics(nameFont()).height() + 2 * CloseButton::kPadding};
}

int BrowserTabItem::nameRoom() const
{
    // In a tab too narrow for padding and cross the room is 0, not negative.
    return std::max(0, width() - 2 * kPadding - _close->width());
}

QString BrowserTabItem::shownName() const
{
    return QFontMetrics(nameFont()).elidedText(text(), Qt::ElideRight, nameRoom());
}

void BrowserTabItem::resizeEvent(QResizeEvent*)
{
    // The cross follows the name, at the right end of the tab.
    _close->move(width() - kPadding - _close->width(), (height() - _close->height()) / 2);
}

void BrowserTabItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kSelectedGround));
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    p.setFont(nameFont());
    p.setPen(_color);
    p.drawText(QRect(kPadding, 0, nameRoom(), height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               shownName());
}
