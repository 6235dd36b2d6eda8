/*
 * Builds a card of entries, opens it as an anchored route and hands back the value of the chosen
 * entry. showMenu() wires this up: the route's placer asks the card for its size at every layout,
 * and the card's signals close the route, whose completion then calls the callback with the stored
 * value, if there is one. While the menu opens, an animation feeds setProgress(), which fades the
 * entries and uncovers the card through a mask, while paintEvent() draws it at full size.
 */
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"

#include "lumenkit/utils/rv_blur.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

RvPopupMenuCard::RvPopupMenuCard(const QList<RvPopupMenuItem*>& entries, const RvPopupMenuStyle& style, QWidget* parent)
    : QWidget(parent), _entries(entries), _style(style), _scroll(new QScrollArea(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, int(RvPopupMenuLayout::kVerticalPadding), 0, int(RvPopupMenuLayout::kVerticalPadding));
    column->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        RvPopupMenuItem* entry = entries.at(i);
        // addWidget() makes the entry a child of the list, so it is deleted together with the
        // card.
        column->addWidget(entry);
        connect(entry, &RvPopupMenuItem::chosen, this, [this, i] { Q_EMIT entryChosen(i); });
        connect(entry, &RvPopupMenuItem::hovered, this, [this, i] { highlight(i, false); });
    }
    list->setAttribute(Qt::WA_TranslucentBackground);
    _scroll->setWidget(list);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin bar, as desktop menus show when their entries scroll.
    _scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 4px 1px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 60); border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    _scroll->setFocusPolicy(Qt::NoFocus);
}

int RvPopupMenuCard::shadowMargin() const
{
    // An elevation of 8 gives 16 + 2 = 18 px on each side; without elevation the card fills the
    // widget.
    return _style.elevation > 0 ? int(std::ceil(_style.elevation * 2)) + 2 : 0;
}

QSize RvPopupMenuCard::cardSize(QSizeF limit) const
{
    // Entries of 120x40 and 160x40 give 160 by 80 plus the two paddings; with a height limit of 60
    // the result is 60 high and 160 plus the bar wide, cut to the limit's width.
    int width = 0;
    int height = int(2 * RvPopupMenuLayout::kVerticalPadding);
    for (const RvPopupMenuItem* entry : _entries) {
        const QSize hint = entry->sizeHint();
        width = std::max(width, hint.width());
        height += hint.height();
    }
    double maxHeight = limit.height();
    if (_style.maxHeight)
        maxHeight = std::min(maxHeight, *_style.maxHeight);
    if (height > maxHeight) {
        // The entries scroll: the bar needs its own room beside the widest entry.
        height = int(maxHeight);
        width += _scroll->verticalScrollBar()->sizeHint().width();
    }
    return QSize(std::min(width, int(limit.width())), height);
}

QRectF RvPopupMenuCard::cardRect() const
{
    const int m = shadowMargin();
    return QRectF(rect().adjusted(m, m, -m, -m));
}

void RvPopupMenuCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRectF card = cardRect();
    // The bar shows only when the entries need more height than the card has.
    int needed = int(2 * RvPopupMenuLayout::kVerticalPadding);
    for (const RvPopupMenuItem* entry : _entries)
        needed += entry->sizeHint().height();
    _scroll->setVerticalScrollBarPolicy(needed > card.height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    _scroll->setGeometry(card.toRect());
    // The mask is cut from the card's size, so it has to be made anew at the current progress.
    setProgress(_progress);
}

void RvPopupMenuCard::setProgress(double t)
{
    _progress = t;
    const int n = int(_entries.size());
    for (int i = 0; i < n; ++i)
        _entries.at(i)->setOpacity(RvPopupMenuLayout::entryOpacity(t, i, n));
    // The card grows from its top end corner: top-right for left-to-right text.
    const QRectF card = cardRect();
    const double w = card.width() * RvPopupMenuLayout::widthFactor(t, n);
    const double h = card.height() * RvPopupMenuLayout::heightFactor(t, n);
    const int m = shadowMargin();
    // With a card of 200x300, no shadow and both factors at 0.5, left-to-right text uncovers x 100
    // to 200 and y 0 to 150; right-to-left starts at x 0.
    QRect visible = layoutDirection() == Qt::RightToLeft ? QRectF(card.left(), card.top(), w, h).toRect()
                                                          : QRectF(card.right() - w, card.top(), w, h).toRect();
    // Widened by the shadow margin, since a mask cut at the card's edge would take off its shadow;
    // once open, the card needs no mask.
    if (t >= 1)
        clearMask();
    else
        setMask(QRegion(visible.adjusted(-m, -m, m, m)));
    update();
}

void RvPopupMenuCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(RvPopupMenuLayout::cardOpacity(_progress));
    QPainterPath shape;
    shape.addRoundedRect(cardRect(), _style.radius, _style.radius);
    if (_style.elevation > 0)
        RvBlur::paintBlurredShape(p, shape.translated(0, _style.elevation / 2), QColor(0, 0, 0, 0x40),
                                  RvBlur::sigmaForRadius(_style.elevation * 2));
    p.fillPath(shape, _style.color.value_or(Qt::white));
}

void RvPopupMenuCard::highlight(int index, bool reveal)
{
    _highlighted = index;
    for (int i = 0; i < _entries.size(); ++i)
        _entries.at(i)->setHighlighted(i == index);
    if (index >= 0 && reveal)
        _scroll->ensureWidgetVisible(_entries.at(index), 0, 0);
}

void RvPopupMenuCard::keyPressEvent(QKeyEvent* event)
{
    const int n = int(_entries.size());
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT dismissed();
        return;
    case Qt::Key_Down:
        // With nothing highlighted (-1) Down starts at entry 0; with three entries it wraps from 2
        // to 0.
        if (n > 0)
            highlight((_highlighted + 1) % n, true);
        return;
    case Qt::Key_Up:
        // Both -1 and 0 lead to the last entry.
        if (n > 0)
            highlight(_highlighted <= 0 ? n - 1 : _highlighted - 1, true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a highlight the key is swallowed and the menu stays open.
        if (_highlighted >= 0)
            Q_EMIT entryChosen(_highlighted);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

RvPopupMenuCard* showMenu(QWidget* context, const RvRelativeRect& position, const QList<RvPopupMenuItem*>& entries,
                          const RvPopupMenuStyle& style, QObject* receiver, RvMenuResult onResult)
{
    RvOverlayHost* host = RvOverlayHost::of(context);
    if (!host || entries.isEmpty()) {
        // The entries belong to the menu even when it cannot open, so they are deleted here; a
        // null context also ends here, before it is read.
        qDeleteAll(entries);
        return nullptr;
    }
    auto* card = new RvPopupMenuCard(entries, style);
    auto* route = new RvModalRoute(card, RvModalRoute::Placement::Anchored);
    route->setBarrierColor(Qt::transparent);
    const bool rightToLeft = context->layoutDirection() == Qt::RightToLeft;
    route->setPlacer([card, position, rightToLeft](QSize area) {
        const QSize size = card->cardSize(RvPopupMenuLayout::maxMenuSize(area));
        const QPointF at = RvPopupMenuLayout::menuPosition(position, area, size, rightToLeft);
        // The route places the widget, not the visible card: a card of 160x100 at (300, 50) with
        // margin 18 gets (282, 32) and 196x136, so the card itself lands on the spot.
        const int m = card->shadowMargin();
        return QRect(at.toPoint() - QPoint(m, m), size + QSize(2 * m, 2 * m));
    });
    // Shared by the card's handler and the completion, which runs after the route has closed; it
    // stays empty when the menu is dismissed or the barrier clicked.
    auto chosen = std::make_shared<std::optional<QVariant>>();
    QObject::connect(card, &RvPopupMenuCard::entryChosen, route, [route, card, chosen](int index) {
        *chosen = card->entries().at(index)->value();
        route->close();
    });
    QObject::connect(card, &RvPopupMenuCard::dismissed, route, &RvModalRoute::close);
    QPointer<QObject> bound(receiver ? receiver : context);
    route->setOnComplete([bound, chosen, onResult = std::move(onResult)] {
        if (bound && onResult)
            onResult(*chosen);
    });

    auto* opening = new QVariantAnimation(card);
    opening->setDuration(RvPopupMenuCard::kOpenMs);
    opening->setStartValue(0.0);
    opening->setEndValue(1.0);
    QObject::connect(opening, &QVariantAnimation::valueChanged, card, [card](const QVariant& t) { card->setProgress(t.toDouble()); });
    // _progress starts at 1, so without this the finished card could show before the first
    // animation step. The resize that follows keeps the value.
    card->setProgress(0);
    host->push(route);
    // push() gives the focus to the route, so the card takes it afterwards to receive the arrow
    // keys.
    card->setFocus(Qt::PopupFocusReason);
    opening->start(QAbstractAnimation::DeleteWhenStopped);
    return card;
}

QPointF tapLocalToOverlay(const QWidget* context, QPointF local)
{
    RvOverlayHost* host = RvOverlayHost::of(context);
    if (!host)
        return local;
    // Goes through global coordinates, so the context may sit at any depth below the host's
    // widget.
    return host->host()->mapFromGlobal(context->mapToGlobal(local));
}
