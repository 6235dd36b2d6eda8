/*
 * Places three panes, two drag bars and two toggle buttons by hand from the widths held in
 * SplitViewState. A bar reports pointer steps, the state turns them into a width and emits
 * changed(), and the view answers by laying everything out again; the buttons and an attached
 * controller go through the same state. The view itself keeps no widths, so each layout reads them
 * afresh.
 */
#include "app/widgets/split_view.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/utils/rv_screen_util.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int kBarWidth = 3;
// sizeHint() in the header repeats 16 × 25, so both places must change together.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 25;
// Distance from the button's lower edge to the bottom of the view.
constexpr int kButtonBottom = 40;

QString toggleTip(bool paneShown, bool left)
{
    const QString action = paneShown ? QStringLiteral("关闭") : QStringLiteral("打开");
    return action + (left ? QStringLiteral("左边栏\n快捷键：Alt+方向左") : QStringLiteral("右边栏\n快捷键：Alt+方向右"));
}

} // namespace

void SplitViewController::toggleLeft()
{
    // The state is a child of the view, so this pointer also turns null when the view is
    // destroyed, and the call then does nothing.
    if (_state)
        _state->toggleLeft();
}

void SplitViewController::toggleRight()
{
    if (_state)
        _state->toggleRight();
}

void SplitViewController::adjustLeftAndRightRatio(double leftRatio, double rightRatio)
{
    if (_state)
        _state->adjustLeftAndRightRatio(leftRatio, rightRatio);
}

SplitDragBar::SplitDragBar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kBarWidth);
    setPaneShown(true);
}

void SplitDragBar::setPaneShown(bool shown)
{
    // Only the cursor changes: the bar of a collapsed pane still reports drags.
    setCursor(shown ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void SplitDragBar::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    QColor line(Qt::gray);
    line.setAlphaF(0.05);
    // Only the part asked for: the bar runs the page's height, and a key typed beside it repaints
    // just the few rows of the status bar.
    p.fillRect(QRect(1, 0, 1, height()) & event->rect(), line);
}

void SplitDragBar::mousePressEvent(QMouseEvent* event)
{
    // Global coordinates, because the bar moves under the pointer during a drag and its local
    // coordinates would shift with it.
    if (event->button() == Qt::LeftButton)
        _lastX = event->globalPosition().x();
}

void SplitDragBar::mouseMoveEvent(QMouseEvent* event)
{
    // Without a left press on this bar there is no starting point, so the movement is no drag.
    if (!_lastX)
        return;
    const double x = event->globalPosition().x();
    const double dx = x - *_lastX;
    // Each step is measured from the previous event, so the receiver must add the steps up.
    _lastX = x;
    if (dx != 0)
        Q_EMIT dragged(dx);
}

void SplitDragBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_lastX)
        return;
    // An empty value marks the end of the drag; later movements are ignored until the next press.
    _lastX.reset();
    Q_EMIT dragEnded();
}

SplitToggleButton::SplitToggleButton(Side side, QWidget* parent) : QAbstractButton(parent), _side(side)
{
    setFixedSize(kButtonWidth, kButtonHeight);
    setCursor(Qt::PointingHandCursor);
    // The panes have their keys (Alt+Left, Alt+Right); a click leaves the focus in the writing area.
    setFocusPolicy(Qt::NoFocus);
}

SplitToggleButton::~SplitToggleButton() = default;

void SplitToggleButton::setState(bool paneShown, const QColor& iconColor)
{
    // Each layout calls this, so an unchanged state returns early. The icon is tested too, since
    // _paneShown starts as true and the first call must still build one.
    if (_icon && _paneShown == paneShown && _iconColor == iconColor)
        return;
    _paneShown = paneShown;
    _iconColor = iconColor;
    // The arrows point the way the pane will move.
    const bool pointsLeft = (_side == Side::Left) == paneShown;
    // Left pane shown gives left, left collapsed gives right, right shown gives right and right
    // collapsed gives left.
    _icon = std::make_unique<VnSvgImage>(pointsLeft ? QStringLiteral("assets/images/svg/ic_svg_double_left.svg")
                                                    : QStringLiteral("assets/images/svg/ic_svg_double_right.svg"),
                                         iconColor, 14.0);
    setToolTip(toggleTip(paneShown, _side == Side::Left));
    setAccessibleName(toolTip());
    update();
}

void SplitToggleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.4);
    QColor fill(Qt::gray);
    fill.setAlphaF(0.3);
    QPainterPath box;
    // A radius of 8 on a width of 16 makes both ends half circles.
    box.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(box, fill);
    if (_icon) {
        // The picture is requested at the current device pixel ratio; when it is null only the
        // grey box is drawn.
        const QImage& icon = _icon->picture(devicePixelRatioF());
        if (!icon.isNull())
            p.drawImage(QPointF((width() - 14) / 2.0, (height() - 14) / 2.0), icon);
    }
}

SplitView::SplitView(QWidget* leftChild, QWidget* centerChild, QWidget* rightChild,
                     SplitViewController* controller, platform::prefs::PreferencesStore* store,
                     SplitViewConfig config, SplitViewStyle style, SplitViewMetrics metrics, QWidget* parent)
    : QWidget(parent), _style(style), _left(leftChild), _center(centerChild), _right(rightChild)
{
    // The state comes first, since the connections and the first layout below use it. As a child
    // of the view it is deleted with it.
    _state = new SplitViewState(store, std::move(config), defaultMetrics(std::move(metrics)), this);
    for (QWidget* child : {_left, _center, _right})
        child->setParent(this);
    _leftBar = new SplitDragBar(this);
    _rightBar = new SplitDragBar(this);
    _leftButton = new SplitToggleButton(SplitToggleButton::Side::Left, this);
    _rightButton = new SplitToggleButton(SplitToggleButton::Side::Right, this);

    // The view's width is read at each step, so a drag is limited by the current size and the
    // state needs no knowledge of the widget.
    connect(_leftBar, &SplitDragBar::dragged, this, [this](double dx) { _state->onLeftDrag(dx, width()); });
    connect(_rightBar, &SplitDragBar::dragged, this, [this](double dx) { _state->onRightDrag(dx, width()); });
    // The end of a drag only stores the width; the last step has already laid the panes out.
    connect(_leftBar, &SplitDragBar::dragEnded, _state, &SplitViewState::endLeftDrag);
    connect(_rightBar, &SplitDragBar::dragEnded, _state, &SplitViewState::endRightDrag);
    connect(_leftButton, &QAbstractButton::clicked, _state, &SplitViewState::toggleLeft);
    connect(_rightButton, &QAbstractButton::clicked, _state, &SplitViewState::toggleRight);
    connect(_state, &SplitViewState::changed, this, &SplitView::relayout);
    if (controller)
        controller->attach(_state);
    relayout();
}

// Fills only the functions the caller left empty. They are evaluated at every use, so window()
// finds the window the view sits in by then, not the one at construction.
SplitViewMetrics SplitView::defaultMetrics(SplitViewMetrics given)
{
    if (!given.windowWidth) {
        given.windowWidth = [this] {
            const RvScreenUtil& screen = RvScreenUtil::instance();
            return screen.isConfigured() ? screen.screenWidth() : double(window()->width());
        };
    }
    if (!given.pixelRatio)
        given.pixelRatio = [this] { return devicePixelRatioF(); };
    return given;
}

void SplitView::reconfigure(SplitViewController* controller)
{
    if (controller)
        controller->attach(_state);
    // judgeOverWidth() emits no signal, so the layout has to be asked for here.
    _state->judgeOverWidth();
    relayout();
}

void SplitView::resizeEvent(QResizeEvent*)
{
    relayout();
}

// With a view 1000 × 600 and panes of 200 and 270, the centre gets 530, the bars stand at x 200
// and 727, and the buttons at x 200 and 714 with their top at 535. Bars and buttons lie over the
// centre's edges and take no width from it.
void SplitView::relayout()
{
    const int w = width();
    const int h = height();
    const int left = int(std::lround(_state->shownLeftWidth()));
    const int right = int(std::lround(_state->shownRightWidth()));
    // Not below 0: panes of 200 and 270 in a view 400 wide leave the centre nothing.
    const int center = std::max(0, w - left - right);

    _left->setVisible(!_state->isLeftCollapsed());
    _right->setVisible(!_state->isRightCollapsed());
    _left->setGeometry(0, 0, left, h);
    _center->setGeometry(left, 0, center, h);
    _right->setGeometry(left + center, 0, right, h);

    _leftBar->setGeometry(left, 0, kBarWidth, h);
    _rightBar->setGeometry(w - right - kBarWidth, 0, kBarWidth, h);
    _leftBar->setPaneShown(!_state->isLeftCollapsed());
    _rightBar->setPaneShown(!_state->isRightCollapsed());

    // Read at every layout, so a change of theme reaches the icons with the next one.
    const QColor icon = _style.iconColor.value_or(ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black));
    _leftButton->setState(!_state->isLeftCollapsed(), icon);
    _rightButton->setState(!_state->isRightCollapsed(), icon);
    const int buttonTop = h - kButtonBottom - kButtonHeight;
    _leftButton->move(left, buttonTop);
    _rightButton->move(w - right - kButtonWidth, buttonTop);

    // Bottom to top: panes, left bar, right bar, left button, right button.
    for (QWidget* top : {static_cast<QWidget*>(_leftBar), static_cast<QWidget*>(_rightBar),
                         static_cast<QWidget*>(_leftButton), static_cast<QWidget*>(_rightButton)})
        top->raise();
    // The pane background is painted from the panes' geometry, so it must follow the move.
    update();
}

void SplitView::paintEvent(QPaintEvent*)
{
    if (!_style.paneColor)
        return;
    QPainter p(this);
    // A collapsed pane has width 0, so nothing is filled for it.
    p.fillRect(_left->geometry(), *_style.paneColor);
    p.fillRect(_right->geometry(), *_style.paneColor);
}
