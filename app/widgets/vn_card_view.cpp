/*
 * Draws a themed rounded panel around a column of widgets. CardSurface paints the background and
 * masks itself on each resize, while VnCardView sets the outer margins and stacks the children
 * inside that surface.
 */
#include "app/widgets/vn_card_view.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vn_card_view_detail {

// Paints the rounded card and clips its children to it.
class CardSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF)));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    void resizeEvent(QResizeEvent*) override
    {
        // A mask fits one size only, so it is rebuilt from the new rect, with the same radius that
        // paintEvent uses.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

} // namespace vn_card_view_detail

VnCardView::VnCardView(const QList<QWidget*>& children, int spaceTop, int spaceBottom, QWidget* parent)
    : QWidget(parent), _card(new vn_card_view_detail::CardSurface)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, spaceTop, 12, spaceBottom);
    outer->addWidget(_card);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* child : children)
        column->addWidget(child);
    // Maximum makes the size hint the upper limit for the height, so spare room in a parent layout
    // does not stretch the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
