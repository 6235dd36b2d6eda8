/*
 * Shows open tags as a strip of chips that scrolls sideways, where a chip can be clicked, closed
 * or dragged to a new place after a long press. The strip is rebuilt from the tag list whenever
 * tags, colour, a title or the order change, so chips are short-lived and the list is what lasts.
 * A controller holds the selected id and a scroll wish; its changed() signal makes the bound strip
 * scroll. The index and scroll decisions sit in TagStripLogic, apart from the widgets.
 */
#include "app/widgets/tag_selector.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/view/rv_elided_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr int kChipHeight = 30;
constexpr int kIconSize = 14;

// The strip's colour: the given one, grey when none.
QColor tagColorOr(const std::optional<QColor>& color) { return color.value_or(QColor(Qt::gray)); }

// The close cross of a tag, drawn in the strip's colour.
class TagCloseButton : public QAbstractButton {
public:
    TagCloseButton(const QColor& color, QWidget* parent = nullptr) : QAbstractButton(parent), _color(color)
    {
        setFixedSize(kIconSize, kIconSize);
        // Closing a tag leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("关闭"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(_color, 1.4, Qt::SolidLine, Qt::RoundCap));
        // The cross runs from 3.5 to 10.5 within the 14-pixel square.
        const double a = kIconSize * 0.25, b = kIconSize * 0.75;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(b, a), QPointF(a, b));
    }

private:
    QColor _color;
};

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

// The target counts places in the list after the tag has been taken out. With three tags, moving 0
// to 9 is clamped to 2, the end; a source outside the list returns it unchanged.
TagItems TagStripLogic::moved(const TagItems& tags, int from, int to)
{
    TagItems out = tags;
    if (from < 0 || from >= out.size())
        return out;
    auto tag = out.takeAt(from);
    out.insert(std::clamp(to, 0, int(out.size())), tag);
    return out;
}

// Counts the other chips whose centre lies left of the pointer. Centres 50, 150, 250 with chip 0
// dropped at 200 give 1, so A B C becomes B A C. The dragged chip is skipped, since its centre has
// moved with the pointer.
int TagStripLogic::dropIndex(const QList<int>& centres, int from, int pointerX)
{
    int index = 0;
    for (int i = 0; i < centres.size(); ++i) {
        if (i != from && centres.at(i) < pointerX)
            ++index;
    }
    return index;
}

// A wish for the end wins over the index. A selected chip near the visible part is centred; one
// further away is reached by a jump, to the start for index 0 or 1 and otherwise to the end.
TagStripLogic::Scroll TagStripLogic::scrollFor(bool scrollToEnd, std::optional<int> index, bool built)
{
    if (scrollToEnd)
        return Scroll::toEnd;
    if (!index)
        return Scroll::none;
    if (built)
        return Scroll::centre;
    return *index <= 1 ? Scroll::toStart : Scroll::toEnd;
}

void TagSelectorController::selectTag(qint64 id, bool notify)
{
    // Both values are set before the signal, because the strip reads them while handling it. With
    // notify false the strip goes to its end instead of to the selected tag.
    _selectedId = id;
    _scrollToEnd = !notify;
    Q_EMIT changed();
}

void TagSelectorController::rename(qint64 id, const QString& title)
{
    if (!_bound)
        return;
    for (const auto& tag : _bound->tags()) {
        if (tag->id == id) {
            // The items are held by shared pointers, so the new title shows in every list that
            // holds this item.
            tag->title = title;
            break;
        }
    }
    // The chips copy the title when they are built, so a new one needs a rebuild.
    _bound->rebuild();
}

void TagSelectorController::unBind()
{
    _bound = nullptr;
}

TagChip::TagChip(std::shared_ptr<TagItem> tag, bool selected, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), _tag(std::move(tag)), _selected(selected), _color(color), _longPress(new QTimer(this))
{
    // Takes focus by Tab as well as by click, so the chip can be pressed from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kChipHeight);
    setAccessibleName(_tag->title);
    setToolTip(_tag->title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(6);
    const QString icon = _tag->isGang ? QStringLiteral("assets/images/svg/ic_svg_gang.svg")
                                      : QStringLiteral("assets/images/svg/ic_chapter_menu.svg");
    row->addWidget(new VnSvgImage(icon, color, kIconSize));
    _title = new RvElidedLabel(_tag->title);
    // Presses on the title fall through to the chip, which would otherwise miss clicks and long
    // presses there.
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = _title->font();
    font.setPixelSize(13);
    _title->setFont(font);
    QPalette palette = _title->palette();
    palette.setColor(QPalette::WindowText, color);
    _title->setPalette(palette);
    _title->setMinimumWidth(50);
    _title->setMaximumWidth(120);
    row->addWidget(_title);
    _close = new TagCloseButton(color);
    connect(_close, &QAbstractButton::clicked, this, &TagChip::closeRequested);
    row->addWidget(_close);

    _longPress->setSingleShot(true);
    _longPress->setInterval(kLongPressMs);
    // Holding the button long enough turns the press into a drag: the pressed look ends and the
    // chip is raised above its neighbours so that it passes over them.
    connect(_longPress, &QTimer::timeout, this, [this] {
        _dragging = true;
        setDown(false);
        raise();
    });
}

// Selection shows as a fill without a border, and an unselected chip has a border without a fill;
// borderColor() is the counterpart and the two must change together.
QColor TagChip::fillColor() const
{
    return _selected ? withAlpha(QColor::fromRgba(ThemeUtils::getLightColor()), 0.15) : QColor(Qt::transparent);
}

QColor TagChip::borderColor() const
{
    return _selected ? QColor(Qt::transparent) : withAlpha(_color, 0.15);
}

void TagChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = fillColor();
    // Darkening a transparent colour would show nothing, so an unselected chip gets a faint black
    // instead.
    if (isDown() || underMouse())
        fill = fill.alpha() ? fill.darker(105) : QColor(0, 0, 0, 0x0A);
    p.setBrush(fill);
    p.setPen(borderColor().alpha() ? QPen(borderColor(), 1) : Qt::NoPen);
    // The half-pixel inset puts the 1-pixel line on pixel centres and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }
}

void TagChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Where the chip was grabbed, measured from its left edge; dragging keeps this point under
        // the pointer.
        _pressX = int(event->position().x());
        _longPress->start();
    }
    // The base class still sees the press, so a short one ends as an ordinary click.
    QAbstractButton::mousePressEvent(event);
}

void TagChip::mouseMoveEvent(QMouseEvent* event)
{
    if (_dragging) {
        // Sends the chip's new left edge in the row's coordinates: grabbed at 10 with the pointer
        // at 150, it moves to 140.
        Q_EMIT dragMoved(int(mapToParent(event->position()).x()) - _pressX);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void TagChip::mouseReleaseEvent(QMouseEvent* event)
{
    // A release before the timer fires must not start a drag afterwards.
    _longPress->stop();
    if (_dragging) {
        _dragging = false;
        // Sends the pointer's place, not the chip's edge, in the same coordinates as the chips'
        // centres. The base class is left out, so a drag does not end in a click.
        Q_EMIT dropped(int(mapToParent(event->position()).x()));
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

TagSelector::TagSelector(const TagItems& tags, TagSelectorController* controller, Callbacks callbacks,
                         std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), _callbacks(std::move(callbacks)), _color(tagColorOr(color)),
      _scroll(new QScrollArea(this)), _row(new QWidget)
{
    _scroll->setFrameShape(QFrame::NoFrame);
    // The hidden bars still hold the range and value, and all scrolling here goes through the
    // horizontal one.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(false);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The scroll area takes ownership of the row.
    _scroll->setWidget(_row);
    // A plain wheel scrolls the strip sideways.
    _scroll->viewport()->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    _scrollAnimation = new QPropertyAnimation(_scroll->horizontalScrollBar(), "value", this);
    _scrollAnimation->setDuration(kScrollMs);
    _scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    _tagList = tags;
    // Binding comes before the rebuild, which asks the controller for the selected id.
    bind(controller);
    rebuild();
}

TagSelector::~TagSelector()
{
    // Another strip may have taken over the controller by now; its binding must stay.
    if (_controller && _controller->_bound == this)
        _controller->unBind();
}

void TagSelector::bind(TagSelectorController* controller)
{
    if (_controller && _controller != controller) {
        disconnect(_controller, nullptr, this, nullptr);
        if (_controller->_bound == this)
            _controller->unBind();
    }
    if (!controller)
        return;
    // Connecting the same controller again would run controllerChanged() twice for each change.
    if (_controller != controller)
        connect(controller, &TagSelectorController::changed, this, &TagSelector::controllerChanged);
    _controller = controller;
    controller->_bound = this;
}

void TagSelector::setTags(const TagItems& tags, TagSelectorController* controller)
{
    // Without a new controller the present one stays bound.
    bind(controller ? controller : _controller.data());
    _tagList = tags;
    rebuild();
}

void TagSelector::setColor(std::optional<QColor> color)
{
    const QColor next = tagColorOr(color);
    if (next == _color)
        return;
    _color = next;
    rebuild();
}

void TagSelector::rebuild()
{
    // Kept across the rebuild so that a rename or a drop does not throw the strip back to its
    // start.
    const int offset = scrollOffset();
    // The chips are deleted at once, so pointers to them from before a rebuild must not be used
    // after it.
    qDeleteAll(_chips);
    _chips.clear();
    _keys.clear();
    // A widget accepts a new layout only after its old one is gone.
    delete _row->layout();
    // With fewer than two tags the strip takes no height and has no chips, so chipFor() then finds
    // nothing.
    const bool shown = _tagList.size() >= 2;
    setFixedHeight(shown ? kHeight : 0);
    _scroll->setVisible(shown);
    if (!shown)
        return;
    auto* row = new QHBoxLayout(_row);
    // 8 at both ends, 6 on either side of every tag.
    row->setContentsMargins(14, (kHeight - kChipHeight) / 2, 14, (kHeight - kChipHeight) / 2);
    row->setSpacing(12);
    // The scroll area does not resize the row, so the layout must keep it at the width of its
    // chips; that width gives the scroll range.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const std::optional<qint64> selected = _controller ? _controller->selectedId() : std::nullopt;
    for (const auto& tag : _tagList) {
        auto* chip = new TagChip(tag, selected == tag->id, _color);
        // The handlers capture the id by value and do not depend on the tag item.
        const qint64 id = tag->id;
        connect(chip, &QAbstractButton::clicked, this, [this, id] {
            // The selection is updated first, so onTap already finds the new id in the controller.
            if (_controller)
                _controller->selectTag(id);
            if (_callbacks.onTap)
                _callbacks.onTap(id);
        });
        connect(chip, &TagChip::closeRequested, this, [this, id] {
            if (_callbacks.onClose)
                _callbacks.onClose(id);
        });
        connect(chip, &TagChip::dragMoved, this, [chip](int left) { chip->move(left, chip->y()); });
        connect(chip, &TagChip::dropped, this, [this, chip](int pointerX) {
            // The chip is rebuilt on the drop: finish with it on a later turn.
            QPointer<TagChip> held(chip);
            // A rebuild before that turn deletes the chip; the guarded pointer is then null and
            // the drop is dropped.
            QTimer::singleShot(0, this, [this, held, pointerX] {
                if (held)
                    drop(held, pointerX);
            });
        });
        row->addWidget(chip);
        // Shown now, not on a later turn, so that a rebuilt strip takes clicks at once.
        chip->show();
        _chips.append(chip);
        _keys.insert(QString::number(id), chip);
    }
    // Places the chips now, so that the row has its new width before the offset is put back.
    row->activate();
    _scroll->horizontalScrollBar()->setValue(offset);
}

void TagSelector::drop(TagChip* chip, int pointerX)
{
    // A chip that is no longer in the strip has no place to move from.
    const int from = int(_chips.indexOf(chip));
    if (from < 0)
        return;
    QList<int> centres;
    for (TagChip* c : _chips)
        centres.append(c->geometry().center().x());
    // Without the layout's help the dragged chip's own place is its index.
    const int to = TagStripLogic::dropIndex(centres, from, pointerX);
    // A drop at the old place gives the same order, yet onReorder is still called.
    _tagList = TagStripLogic::moved(_tagList, from, to);
    if (_callbacks.onReorder)
        _callbacks.onReorder(_tagList);
    // Also brings the dragged chip from where it was let go into its place in the row.
    rebuild();
}

TagChip* TagSelector::chipFor(qint64 id) const
{
    const auto found = _keys.find(QString::number(id));
    return found == _keys.end() ? nullptr : found.value().data();
}

int TagSelector::scrollOffset() const
{
    return _scroll->horizontalScrollBar()->value();
}

int TagSelector::maxScrollOffset() const
{
    return _scroll->horizontalScrollBar()->maximum();
}

bool TagSelector::isScrolling() const
{
    return _scrollAnimation->state() == QAbstractAnimation::Running;
}

// Tests whether the chip lies in the viewport or within kBuildReach of either side, after taking
// off the scroll offset.
bool TagSelector::isBuilt(TagChip* chip) const
{
    const int left = chip->x() - scrollOffset();
    const int right = left + chip->width();
    return right > -kBuildReach && left < _scroll->viewport()->width() + kBuildReach;
}

// Only scrolls; the selected look of the chips is set in rebuild().
void TagSelector::controllerChanged()
{
    if (!_controller)
        return;
    // A hidden or empty strip has no useful geometry to scroll by.
    const bool onScreen = isVisible() && !_chips.isEmpty();
    std::optional<int> index;
    TagChip* chip = nullptr;
    if (const auto id = _controller->selectedId()) {
        chip = chipFor(*id);
        if (chip)
            index = int(_chips.indexOf(chip));
    }
    QScrollBar* bar = _scroll->horizontalScrollBar();
    switch (TagStripLogic::scrollFor(_controller->scrollToEnd(), index, chip && isBuilt(chip))) {
    case TagStripLogic::Scroll::toEnd:
        if (_controller->scrollToEnd()) {
            // The tag just appended is laid out by the next turn.
            QTimer::singleShot(0, this, [this, bar] {
                if (isVisible() && bar->maximum() != 0)
                    bar->setValue(bar->maximum());
            });
        } else if (onScreen) {
            bar->setValue(bar->maximum());
        }
        break;
    case TagStripLogic::Scroll::toStart:
        if (onScreen)
            bar->setValue(0);
        break;
    case TagStripLogic::Scroll::centre:
        if (onScreen) {
            // A chip centred at 500 in a viewport 300 wide asks for 350, limited to the scroll
            // range so that chips at the ends go only as far as the strip allows.
            const int target = std::clamp(chip->geometry().center().x() - _scroll->viewport()->width() / 2, 0,
                                          bar->maximum());
            // A running animation is stopped and the new one starts from the current offset, so
            // quick selections do not jump.
            _scrollAnimation->stop();
            _scrollAnimation->setStartValue(bar->value());
            _scrollAnimation->setEndValue(target);
            _scrollAnimation->start();
        }
        break;
    case TagStripLogic::Scroll::none:
        break;
    }
}

bool TagSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = _scroll->horizontalScrollBar();
        // One usual wheel notch of 120 moves the strip 60 pixels, and turning the wheel down moves
        // it towards the end. A sideways delta wins over a vertical one.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        // Consumed here, so the scroll area does not handle the same wheel turn again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
