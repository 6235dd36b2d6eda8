/*
 * Builds a section from a tappable header row, an optional divider and a clip around a block of
 * children. A tap or key runs toggle(), which flips the target state and drives the animation; its
 * values go through applyFactor(), which sets the clip's height and lets placeBlock() position the
 * block. setExpanded() skips the animation and applies 0 or 1 directly. The block's height is
 * measured once and reused for each frame until the clip's width changes, which the event filter
 * on the clip notices.
 */
#include "lumenkit/widgets/expand/rv_expand_group.h"

#include "lumenkit/page/rv_page_storage.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace rv_expand_group_detail {

const QString kLeftOpen = QStringLiteral("assets/images/common/ic_yizhankai_16_grey.png");
const QString kLeftClosed = QStringLiteral("assets/images/common/ic_yishouqi_16_grey.png");
const QString kRightOpen = QStringLiteral("assets/images/common/ic_jiantou_bottom_16.png");
const QString kRightClosed = QStringLiteral("assets/images/common/ic_jiantou_top_16.png");

RvImage* arrow(const QString& name, const std::optional<QColor>& color)
{
    return RvImage::libraryPicture(name, 16, color);
}

} // namespace rv_expand_group_detail

RvExpandGroup::RvExpandGroup(QWidget* header, const QList<QWidget*>& children, const RvExpandGroupOptions& options,
                             QWidget* parent)
    : QWidget(parent), _options(options), _ownerExpanded(options.expanded), _animation(new QVariantAnimation(this))
{
    using namespace rv_expand_group_detail;
    setFocusPolicy(Qt::TabFocus);
    // An invalid variant means nothing is stored under the key, and options.expanded decides. A
    // stored flag wins over it, while _ownerExpanded keeps the value the owner passed, so the two
    // can differ from the start.
    const QVariant stored = options.storage ? options.storage->read(options.storageKey) : QVariant();
    _open = stored.isValid() ? stored.toBool() : options.expanded;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // updateArrow() finds this row again through the header's child and its layout, so the row
    // layout has to sit directly on this widget.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const int padH = int(options.headerPaddingHorizontal.value_or(16));
    const int padV = int(options.headerPaddingVertical);
    row->setContentsMargins(padH, padV, padH, padV);
    row->setSpacing(0);
    const bool left = !options.hideArrow && options.arrowPosition == ArrowPosition::left;
    const bool right = !options.hideArrow && options.arrowPosition == ArrowPosition::right;
    if (left) {
        _left = arrow(_open ? kLeftOpen : kLeftClosed, options.arrowColor);
        row->addWidget(_left, 0, Qt::AlignVCenter);
    }
    // Without a header the stretch takes its place and keeps a right arrow at the far edge.
    if (header)
        row->addWidget(header, 1);
    else
        row->addStretch(1);
    if (right) {
        _right = arrow(_open ? kRightOpen : kRightClosed, options.arrowColor);
        row->addWidget(_right, 0, Qt::AlignVCenter);
    }
    _header = new RvInkWell(content);
    _header->setBgColor(options.headerBgColor);
    _header->setRadius(0);
    _header->setSplash(true);
    _header->setOnTap([this] { toggle(); });
    // The handler reads the copy in _options, because the options parameter is gone by the time a
    // click arrives.
    _header->setOnSecondaryTapUp([this](QPointF local) {
        if (_options.onSecondaryTap)
            _options.onSecondaryTap(_header, local);
    });
    column->addWidget(_header);
    if (!options.hideDivider)
        column->addWidget(new RvDivider(std::nullopt, options.dividerColor, 0));

    // The block is not in a layout: the clip's height grows and shrinks around it.
    _clip = new QWidget;
    _clip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _block = new QWidget(_clip);
    auto* childColumn = new QVBoxLayout(_block);
    childColumn->setContentsMargins(int(options.childPaddingLeft), 0, 0, 0);
    childColumn->setSpacing(0);
    // Adding a child to the layout makes the block its parent, so the children are deleted with
    // the group.
    for (QWidget* child : children)
        childColumn->addWidget(child);
    // The filter reads _block, so it is installed once the block exists.
    _clip->installEventFilter(this);
    column->addWidget(_clip);

    QEasingCurve easeIn(QEasingCurve::BezierSpline);
    easeIn.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    _animation->setEasingCurve(easeIn);
    _animation->setDuration(kAnimationMs);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyFactor(v.toDouble()); });
    // Runs when the animation reaches its end, not on stop(), so a run broken off by another click
    // does not hide the block. The _open test leaves the block visible after an opening run.
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        if (!_open)
            _block->hide();
    });
    // Also sets _arrowName for the first time; it stays empty when the arrow is hidden.
    updateArrow();
    // Open at creation: full height in the first frame, without animating.
    applyFactor(_open ? 1.0 : 0.0);
}

QWidget* RvExpandGroup::leftArrow() const
{
    return _left;
}

QWidget* RvExpandGroup::rightArrow() const
{
    return _right;
}

void RvExpandGroup::updateArrow()
{
    using namespace rv_expand_group_detail;
    _arrowName.clear();
    // Takes the member pointer by reference, so _left or _right ends up at the new picture. The
    // old one goes through deleteLater() since this may run inside a tap on the header that
    // contains it.
    auto swap = [this](RvImage*& shown, const QString& name) {
        _arrowName = name;
        auto* replacement = arrow(name, _options.arrowColor);
        // The layout hands back the item that held the old arrow; it is ours to delete.
        delete _header->child()->layout()->replaceWidget(shown, replacement);
        shown->deleteLater();
        shown = replacement;
    };
    if (_left)
        swap(_left, _open ? kLeftOpen : kLeftClosed);
    if (_right)
        swap(_right, _open ? kRightOpen : kRightClosed);
}

// With a block of 100 px and a clip of 40 px the top is (40 - 100) / 2 = -30, so the middle 40 px
// show and both ends are cut equally.
void RvExpandGroup::placeBlock()
{
    // Centred in the clip, as an alignment with a height factor places it.
    _block->setGeometry(0, (_clip->height() - _blockHeight) / 2, _clip->width(), _blockHeight);
}

// Turns an eased value from 0 to 1 into the clip's height: a block of 90 px at 0.5 gives 45. The
// block is measured at the first value above 0, so a group that stays closed is not measured. A
// block whose height is 0 is measured again at the next call.
void RvExpandGroup::applyFactor(double value)
{
    _factor = value;
    if (value > 0 && _block->isHidden())
        _block->show();
    if (_blockHeight == 0 && value > 0) {
        _blockHeight = _block->layout()->totalHeightForWidth(std::max(1, _clip->width()));
        // The layout answers -1 when no child's height depends on its width; the size hint is used
        // then.
        if (_blockHeight < 0)
            _blockHeight = _block->sizeHint().height();
    }
    _clip->setFixedHeight(int(std::lround(_blockHeight * value)));
    if (value <= 0)
        _block->hide();
    placeBlock();
}

void RvExpandGroup::toggle()
{
    // The run continues from the animation's time now (a group clicked again mid-way turns back).
    const bool running = _animation->state() == QAbstractAnimation::Running;
    // The time on the 150 ms line that matches what is shown. A click 60 ms into opening gives 60,
    // and the closing run then takes 60 ms; a group at rest starts from 150 or 0.
    const int now = running ? _animation->currentTime() : (_open ? kAnimationMs : 0);
    _open = !_open;
    // A click counts as the owner's value too, so a rebuild that passes the clicked state back is
    // ignored by setExpanded().
    _ownerExpanded = _open;
    if (_open) {
        _block->show();
        _animation->setDirection(QAbstractAnimation::Forward);
    } else {
        _animation->setDirection(QAbstractAnimation::Backward);
    }
    // Starting resets the time to the run's beginning; the time is set after it.
    _animation->stop();
    _animation->start();
    _animation->setCurrentTime(now);
    if (_options.storage)
        _options.storage->write(_options.storageKey, _open);
    updateArrow();
    // Called last, when the flag, the storage and the arrow already hold the new state.
    if (_options.onExpansionChanged)
        _options.onExpansionChanged(_open);
}

void RvExpandGroup::setExpanded(bool expanded)
{
    // Compared with the owner's last value, not with _open: a group opened from storage while the
    // owner passed false stays open when the owner passes false again.
    if (expanded == _ownerExpanded)
        return;
    _ownerExpanded = expanded;
    _open = expanded;
    // Ends a running animation so that its later frames cannot overwrite the height set below.
    // Neither the storage nor onExpansionChanged hears of this change.
    _animation->stop();
    updateArrow();
    applyFactor(_open ? 1.0 : 0.0);
}

void RvExpandGroup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RvExpandGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _clip && event->type() == QEvent::Resize) {
        // A new width lays the children out again (once) at that width.
        const int width = _clip->width();
        // The animation also resizes the clip, but in height alone; the widths then match and the
        // measuring is skipped. A height of 0 is left for applyFactor() to measure on opening.
        if (_block->width() != width && _blockHeight > 0) {
            _blockHeight = _block->layout()->totalHeightForWidth(std::max(1, width));
            if (_blockHeight < 0)
                _blockHeight = _block->sizeHint().height();
            // Keeps the current factor, so a width change in the middle of a run does not jump to
            // the open or closed height.
            _clip->setFixedHeight(int(std::lround(_blockHeight * _factor)));
        }
        placeBlock();
    }
    return QWidget::eventFilter(watched, event);
}
