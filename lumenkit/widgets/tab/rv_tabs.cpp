/*
 * Lays tabs out in clickable cells on a strip, paints the underline and blends the label colours
 * from the state of a TabController. A tap only asks the controller to animate; its signals come
 * back to recolour the labels, repaint the underline and scroll the strip. layoutStrip records the
 * cell borders in _edges, which the underline and the scroll offsets are computed from, so they
 * depend on a finished layout. A scrollable bar gives tabs their natural widths inside a scroll
 * area, otherwise they share the bar's width.
 */
#include "lumenkit/widgets/tab/rv_tabs.h"

#include "lumenkit/widgets/tab/tab_bar_geometry.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>

using namespace tab_bar_geometry;

// The row of tabs; paints the underline under them.
class TabStrip : public QWidget {
public:
    // Starts without a parent; the bar's constructor puts it into the scroll area or under the bar
    // itself.
    explicit TabStrip(TabBar* bar) : QWidget(), _bar(bar) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _bar->paintIndicator(p);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Cell places depend on the strip's own size, which can change apart from the bar's.
        _bar->layoutStrip();
    }

private:
    TabBar* _bar;
};

namespace {

// One tab with its padding: a click selects it, a right-button release reports it.
class TabCell : public QWidget {
public:
    // The cell becomes the tab's parent, so mouse events the tab does not accept come up to the
    // cell.
    TabCell(TabBar* bar, int index, QWidget* tab) : _bar(bar), _index(index), _tab(tab)
    {
        tab->setParent(this);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    QWidget* tab() const { return _tab; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        _pressed = event->button();
        // Accepting the press keeps it from travelling on to the strip and the bar.
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const Qt::MouseButton pressed = _pressed;
        // Reset before the handlers run, and nothing of the cell is used after them, because they
        // can lead into the owner's callbacks.
        _pressed = Qt::NoButton;
        // Sliding off the cell before letting go, or releasing another button, cancels the tap.
        if (event->button() != pressed || !rect().contains(event->position().toPoint()))
            return;
        if (pressed == Qt::LeftButton)
            _bar->handleTap(_index);
        else if (pressed == Qt::RightButton)
            _bar->handleRightTap(_index, {event->globalPosition(), event->position()});
    }

private:
    TabBar* _bar;
    int _index;
    QWidget* _tab;
    Qt::MouseButton _pressed = Qt::NoButton;
};

} // namespace

TabBar::TabBar(const TabBarOptions& options, QWidget* parent)
    : QWidget(parent), _options(options), _controller(options.controller)
{
    _strip = new TabStrip(this);
    for (int i = 0; i < _options.tabs.size(); ++i) {
        QWidget* tab = _options.tabs.at(i);
        if (auto* labelled = qobject_cast<QWidget*>(tab)) {
            QFont f = labelled->font();
            // Set before the first layout, since the widths are taken from size hints that may
            // depend on the font.
            f.setPixelSize(_options.labelPixelSize);
            labelled->setFont(f);
        }
        auto* cell = new TabCell(this, i, tab);
        cell->setParent(_strip);
        // A tab without an accessible name is announced by its place: the second of five becomes
        // "2 / 5".
        cell->setAccessibleName(tab->accessibleName().isEmpty() ? QStringLiteral("%1 / %2").arg(i + 1).arg(_options.tabs.size())
                                                                : tab->accessibleName());
        _cells.append(cell);
    }
    if (_options.isScrollable) {
        _scroll = new QScrollArea(this);
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The strip keeps the width resizeEvent gives it, which may exceed the viewport; that
        // excess is what can be scrolled.
        _scroll->setWidgetResizable(false);
        _scroll->setWidget(_strip);
        _scroll->viewport()->setAutoFillBackground(false);
        _strip->setAutoFillBackground(false);
        // Wheel events arrive at the viewport, so this is where they are caught and turned
        // sideways.
        _scroll->viewport()->installEventFilter(this);
        _scrollAnimation = new QVariantAnimation(this);
        _scrollAnimation->setDuration(kScrollDurationMs);
        _scrollAnimation->setEasingCurve(TabController::easeCurve());
        connect(_scrollAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { _scroll->horizontalScrollBar()->setValue(int(std::lround(v.toDouble()))); });
        // Has to exist before the scroll bar signals are connected, as updateEdgeFade uses it
        // unchecked.
        _edgeFade = new QGraphicsOpacityEffect(_scroll);
        _scroll->setGraphicsEffect(_edgeFade);
        QScrollBar* bar = _scroll->horizontalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &TabBar::updateEdgeFade);
        connect(bar, &QScrollBar::rangeChanged, this, &TabBar::updateEdgeFade);
        updateEdgeFade();
    } else {
        _strip->setParent(this);
    }
    // Without a controller the labels stay in the unselected colour, no underline is drawn and
    // taps do nothing.
    if (_controller) {
        _currentIndex = _controller->index();
        connect(_controller, &TabController::changed, this, &TabBar::onControllerChanged);
        connect(_controller, &TabController::animationTicked, this, &TabBar::onAnimationTicked);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours the labels for the starting index, before the controller has sent a signal.
    refreshLabelColors();
}

QSize TabBar::sizeHint() const
{
    int tallest = kTabHeight;
    for (QWidget* tab : _options.tabs)
        tallest = std::max(tallest, tab->sizeHint().height());
    int width = 0;
    for (QWidget* tab : _options.tabs) {
        // With the default padding a tab 60 wide takes 92. resizeEvent and layoutStrip repeat this
        // sum, and the three have to agree.
        const QMargins pad = _options.labelPadding.value_or(QMargins(16, 0, 16, 0));
        width += tab->sizeHint().width() + pad.left() + pad.right();
    }
    // The weight is added below the tallest tab, the same band that layoutStrip keeps free.
    return {width, tallest + int(_options.indicatorWeight)};
}

void TabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_scroll) {
        _scroll->setGeometry(rect());
        int natural = 0;
        const QMargins pad = _options.labelPadding.value_or(QMargins(16, 0, 16, 0));
        for (QWidget* tab : _options.tabs)
            natural += tab->sizeHint().width() + pad.left() + pad.right();
        // The strip is as wide as its tabs together, whatever the width of the bar.
        _strip->resize(natural, height());
        updateEdgeFade();
    } else {
        _strip->setGeometry(rect());
    }
    // Needed although the strip lays itself out when resized: a new bar width can leave the
    // strip's size unchanged, and then no resize event comes.
    layoutStrip();
}

void TabBar::layoutStrip()
{
    const int count = int(_cells.size());
    // With no tabs the list stays empty, which indicatorRect takes as nothing to draw.
    _edges.clear();
    if (count == 0)
        return;
    const QMargins pad = _options.labelPadding.value_or(QMargins(16, 0, 16, 0));
    const int weight = int(_options.indicatorWeight);
    QList<int> widths;
    if (_scroll) {
        for (QWidget* tab : _options.tabs)
            widths.append(tab->sizeHint().width() + pad.left() + pad.right());
    } else {
        // Three tabs on a width of 100 get 34, 33 and 33, so the edges become 0, 34, 67 and 100
        // and no pixel is left over.
        for (int i = 0; i < count; ++i) // equal shares; the remainder goes to the first tabs
            widths.append(_strip->width() / count + (i < _strip->width() % count ? 1 : 0));
    }
    int x = 0;
    for (int i = 0; i < count; ++i) {
        _edges.append(x);
        auto* cell = static_cast<TabCell*>(_cells.at(i));
        cell->setGeometry(x, 0, widths.at(i), _strip->height());
        // The bottom band of the indicator's weight is kept out of the tab's area. In a strip 44
        // high with weight 2 and no vertical padding, a tab that asks for 46 is held to 42.
        const QRect inner = QRect(0, 0, widths.at(i), _strip->height() - weight).marginsRemoved(pad);
        QWidget* tab = cell->tab();
        const int tabWidth = std::min(inner.width(), tab->sizeHint().width());
        const int tabHeight = std::min(inner.height(), std::max(tab->sizeHint().height(), 0));
        tab->setGeometry(inner.left() + (inner.width() - tabWidth) / 2, inner.top() + (inner.height() - tabHeight) / 2,
                         tabWidth, tabHeight);
        x += widths.at(i);
    }
    // One edge more than there are tabs: tab i reaches from edge i to edge i + 1.
    _edges.append(x);
    // Waits for a viewport with a width, then brings the selected tab to the middle without
    // animation. The flag makes this happen once, so a later resize does not undo the user's
    // scrolling.
    if (_scroll && !_scrolledInitially && _scroll->viewport()->width() > 0 && _controller) {
        _scrolledInitially = true;
        scrollTo(centredOffset(_edges, _controller->index(), _scroll->viewport()->width(), maxScrollOffset()), false);
    }
    _strip->update();
}

QRectF TabBar::indicatorRect() const
{
    // Fewer than two edges means that no tab has been laid out yet.
    if (!_controller || _edges.size() < 2)
        return {};
    // Filled only for the label size, with the widths the tabs were laid out at, not their size
    // hints; otherwise it is passed on empty.
    QList<double> labelWidths;
    if (_options.indicatorSize == TabBarIndicatorSize::label)
        for (QWidget* tab : _options.tabs)
            labelWidths.append(tab->width());
    return tab_bar_geometry::indicatorRect(_edges, labelWidths, _controller->index(), _controller->animationValue(),
                                           _strip->height());
}

void TabBar::paintIndicator(QPainter& painter)
{
    const QRectF r = indicatorRect();
    if (r.isEmpty())
        return;
    const double thickness = _options.indicatorThickness;
    // Hangs from the rectangle's lower edge: with a bottom at 44 and thickness 3, it covers 41 to
    // 44.
    painter.fillRect(QRectF(r.left(), r.bottom() - thickness, r.width(), thickness), _options.indicatorColor);
}

QColor TabBar::unselectedColor() const
{
    if (_options.unselectedLabelColor)
        return *_options.unselectedLabelColor;
    QColor c = _options.labelColor;
    // Without a colour of their own, unselected labels use the selected colour at about 70 percent
    // opacity (178 of 255).
    c.setAlpha(0xB2);
    return c;
}

QColor TabBar::labelColorOf(int tab) const
{
    if (!_controller)
        return unselectedColor();
    // Gives the share of the selected colour for this tab, so labels change gradually with the
    // controller's movement instead of switching at its end.
    const double s = labelSelectedness(tab, _controller->index(), _controller->previousIndex(),
                                       _controller->animationValue(), _controller->indexIsChanging(),
                                       int(_options.tabs.size()));
    return lerpColor(unselectedColor(), _options.labelColor, s);
}

void TabBar::refreshLabelColors()
{
    for (int i = 0; i < _options.tabs.size(); ++i) {
        QWidget* tab = _options.tabs.at(i);
        QPalette p = tab->palette();
        const QColor c = labelColorOf(i);
        // This runs on every tick; skipping equal colours spares the tabs needless palette changes
        // and repaints.
        if (p.color(QPalette::WindowText) != c) {
            p.setColor(QPalette::WindowText, c);
            tab->setPalette(p);
            tab->update();
        }
    }
}

void TabBar::onControllerChanged()
{
    if (!_controller)
        return;
    // Further signals for the same index only recolour and repaint, so the centring scroll is not
    // started again.
    if (_controller->index() != _currentIndex) {
        _currentIndex = _controller->index();
        if (_scroll)
            scrollTo(centredOffset(_edges, _currentIndex, _scroll->viewport()->width(), maxScrollOffset()), true);
    }
    refreshLabelColors();
    _strip->update();
}

void TabBar::onAnimationTicked()
{
    if (!_controller)
        return;
    // During a tap the scroll started by onControllerChanged is under way, and scrollTo would stop
    // it. Only an offset that follows a swipe moves the strip directly.
    if (_scroll && !_controller->indexIsChanging())
        scrollTo(dragScrollOffset(_edges, _controller->index(), _controller->animationValue(),
                                  _scroll->viewport()->width(), maxScrollOffset()),
                 false);
    refreshLabelColors();
    _strip->update();
}

int TabBar::scrollOffset() const
{
    return _scroll ? _scroll->horizontalScrollBar()->value() : 0;
}

int TabBar::maxScrollOffset() const
{
    // A strip 600 wide in a viewport of 400 can scroll by 200; one that fits gives 0.
    return _scroll ? std::max(0, _strip->width() - _scroll->viewport()->width()) : 0;
}

void TabBar::scrollTo(double offset, bool animate)
{
    if (!_scroll)
        return;
    // A scroll still running would overwrite the new offset on its next frame.
    _scrollAnimation->stop();
    if (!animate) {
        _scroll->horizontalScrollBar()->setValue(int(std::lround(offset)));
        return;
    }
    // Starts from where the strip stands now, so an interrupted scroll goes on without a jump. The
    // cast gives both end values the same type, which the animation needs to interpolate between
    // them.
    _scrollAnimation->setStartValue(double(scrollOffset()));
    _scrollAnimation->setEndValue(offset);
    _scrollAnimation->start();
}

void TabBar::handleTap(int index)
{
    // Nothing is changed here: colours, underline and scrolling follow from the controller's
    // signals.
    if (_controller)
        _controller->animateTo(index);
}

void TabBar::handleRightTap(int index, const TabSecondaryTapDetails& details)
{
    if (_options.onTabSecondaryTap)
        _options.onTabSecondaryTap(index, details);
}

// Uses _scroll and _edgeFade unchecked, so it may be called only for a scrollable bar.
void TabBar::updateEdgeFade()
{
    // A label the strip's edge cuts through fades out there, so it reads as "more this way"
    // rather than as a broken glyph; an edge with nothing beyond it stays sharp.
    const int width = _scroll->width();
    const bool fadeLeft = scrollOffset() > 0;
    const bool fadeRight = scrollOffset() < maxScrollOffset();
    if (width <= 0 || (!fadeLeft && !fadeRight)) {
        // Nothing to fade, so the strip is drawn without passing through the effect.
        _edgeFade->setEnabled(false);
        return;
    }
    // The cap of one half keeps the left stop from passing the right one when the strip is narrow.
    const double fade = std::min(0.5, double(kEdgeFadeWidth) / width);
    QLinearGradient mask(0, 0, width, 0);
    // Only the alpha of the mask counts; black here means not faded, not a colour.
    mask.setColorAt(0, fadeLeft ? Qt::transparent : Qt::black);
    mask.setColorAt(fade, Qt::black);
    mask.setColorAt(1 - fade, Qt::black);
    mask.setColorAt(1, fadeRight ? Qt::transparent : Qt::black);
    _edgeFade->setOpacityMask(mask);
    _edgeFade->setEnabled(true);
}

bool TabBar::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel scrolls a scrolling strip sideways.
    if (_scroll && watched == _scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways delta wins, and a plain vertical wheel is used in its place when there is
        // none.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        // Otherwise a running centring scroll would pull the strip back from where the wheel moves
        // it.
        _scrollAnimation->stop();
        // A delta of 120 moves the strip by 60 towards its start and -120 by 60 towards its end;
        // the scroll bar holds the value within its range.
        _scroll->horizontalScrollBar()->setValue(scrollOffset() - step / 2);
        // Swallowed, so that the scroll area does not act on the same wheel turn again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
