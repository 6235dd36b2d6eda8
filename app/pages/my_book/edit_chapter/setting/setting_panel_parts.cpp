/*
 * Builds the plain widgets that settings panels are put together from. The label, row and button
 * helpers return widgets without a parent, so the caller must place them in a layout, which then
 * takes them over; fillPanel does this for a whole column and puts it in a scroll area.
 */
#include "app/pages/my_book/edit_chapter/setting/setting_panel_parts.h"

#include "app/widgets/page_scroll_area.h"
#include "lumenkit/widgets/button/rv_outline_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace setting_panel_parts {

QString css(const QColor& color) { return color.name(QColor::HexArgb); }

QLabel* label(const QString& text, const QColor& color, int pixelSize)
{
    auto* l = new QLabel(text);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(css(color)));
    return l;
}

QWidget* row(const QList<QWidget*>& children, const QList<int>& stretches)
{
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A stretch list shorter than the children is allowed: the ones past its end get 1.
    for (int i = 0; i < children.size(); ++i)
        layout->addWidget(children[i], stretches.value(i, 1), Qt::AlignLeft | Qt::AlignVCenter);
    return w;
}

RvOutlineButton* smallButton(const QString& text, std::function<void()> onTap)
{
    return new RvOutlineButton(text, std::move(onTap),
                               {.fontSize = 12, .radius = 4, .verticalPadding = 2, .horizontalPadding = 6, .minWidth = 0});
}

void fillPanel(QWidget* panel, const QList<QWidget*>& items)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    for (QWidget* item : items)
        layout->addWidget(item);
    // Takes up the spare height, so that a short column keeps its items together at the top.
    layout->addStretch(1);
    // This becomes the panel's own layout, so the panel must not have one yet.
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(makePageScrollArea(column));
}

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the area before releasing cancels the tap; an empty callback is tolerated.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

} // namespace setting_panel_parts
