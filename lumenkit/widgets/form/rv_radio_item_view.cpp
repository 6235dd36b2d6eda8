/*
 * Puts the entry's radio options into a strip that scrolls sideways, and rebuilds the strip's
 * whole content on each refresh. A tap or an arrow key ends in choose, which lets the entry record
 * the option and then refreshes, so the marks are drawn anew from the entry instead of being
 * switched one by one. The button and icon lists and the chosen label point into the current
 * content, so pointers taken from them must not be kept across a refresh.
 */
#include "lumenkit/widgets/form/rv_radio_item_view.h"

#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/form/rv_form_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

RvRadioIcon::RvRadioIcon(bool chosen, const QColor& color, QWidget* parent)
    : QWidget(parent), _chosen(chosen), _color(color)
{
    setFixedSize(20, 20);
    // Presses pass through the mark to the button around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RvRadioIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the pen, half of which falls outside the ellipse: a box of 20
    // gives a ring 15 wide, and the pen of 1.5 reaches 0.75 beyond it.
    const QRectF ring = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.setPen(QPen(_color, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    if (_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(_color);
        // This overload takes radii: 15 * 0.28 is 4.2, so the dot is 8.4 across within the ring of
        // 15.
        painter.drawEllipse(ring.center(), ring.width() * 0.28, ring.height() * 0.28);
    }
}

RvRadioItemView::RvRadioItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity),
                    RvFormRowKind{.tap = RvFormRowKind::Tap::clearFocus, .titleWraps = true, .titleRightMargin = 40},
                    parent)
{
    _strip = new QScrollArea;
    _strip->setFrameShape(QFrame::NoFrame);
    _strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is stretched to at least the strip's width, which lets the stretch at its left
    // push a few options to the right end; wider content scrolls instead.
    _strip->setWidgetResizable(true);
    _strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _strip->viewport()->setAutoFillBackground(false);
    // The strip shows its right end, where the options are packed, whenever its width changes.
    connect(_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, _strip,
            [bar = _strip->horizontalScrollBar()](int, int max) { bar->setValue(max); });
    contentLayout()->addWidget(_strip, 1);
    refresh();
}

void RvRadioItemView::refresh()
{
    refreshRow();
    const RvFormThemeConfig look = RvFormLook::config();
    // These pointers lead into the content that is discarded below, so they are emptied before new
    // widgets are added.
    _options.clear();
    _icons.clear();
    _chosenLabel = nullptr;

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    const QList<RadioData> options = _entity->radioData.value_or(QList<RadioData>{});
    if (_entity->editable) {
        for (int i = 0; i < options.size(); ++i) {
            const bool chosen = _entity->isChosen(options[i]);
            auto* inner = new QWidget;
            auto* innerRow = new QHBoxLayout(inner);
            innerRow->setContentsMargins(5, 5, 0, 5);
            innerRow->setSpacing(5);
            auto* icon = new RvRadioIcon(chosen, chosen ? RvFormLook::accentColor() : QColor::fromRgba(RvFormLook::kHintGrey));
            innerRow->addWidget(icon);
            auto* label = new RvFormLabel(RvFormLabel::oneLine);
            label->setPixelSize(look.contentSize);
            label->setColor(RvFormLook::contentColor(*_entity));
            label->setFullText(options[i].label);
            // With the full text width as its minimum, a crowded row widens the content and
            // scrolls instead of squeezing its labels.
            label->setMinimumWidth(label->sizeHint().width());
            innerRow->addWidget(label);
            auto* well = new RvInkWell(inner);
            well->setRadius(4);
            // The button remembers an index and not the option; choose reads the list again and
            // checks the index against it.
            well->setOnTap([this, i] { choose(i); });
            row->addSpacing(19);
            row->addWidget(well);
            _options.append(well);
            _icons.append(icon);
        }
    } else {
        // Only the first chosen option is shown. If none is chosen, the strip holds just the
        // stretch and _chosenLabel stays null.
        for (const RadioData& option : options) {
            if (!_entity->isChosen(option))
                continue;
            _chosenLabel = new RvFormLabel(RvFormLabel::oneLine);
            _chosenLabel->setPixelSize(look.contentSize);
            _chosenLabel->setColor(QColor(0xFF595959));
            _chosenLabel->setFullText(option.label);
            _chosenLabel->setMinimumWidth(_chosenLabel->sizeHint().width());
            row->addWidget(_chosenLabel);
            break;
        }
    }
    // The old strip content goes with its option buttons.
    if (QWidget* old = _strip->takeWidget())
        old->deleteLater();
    // The old content was taken out first because setWidget deletes at once a widget it still
    // holds. This code can run inside the tap handler of a button in that content, hence
    // deleteLater.
    _strip->setWidget(content);
    // setWidget switches the background fill on for its widget, so it has to be switched off again
    // after the call.
    _strip->widget()->setAutoFillBackground(false);
    // Vertical scrolling is off, so the strip takes the height of its content, and at least 1 when
    // there are no options.
    _strip->setFixedHeight(std::max(content->sizeHint().height(), 1));
}

void RvRadioItemView::choose(int index)
{
    // A local copy of the list, so the option passed to chooseRadio stays valid even if the
    // callback replaces the entry's options.
    const QList<RadioData> options = _entity->radioData.value_or(QList<RadioData>{});
    if (index < 0 || index >= options.size())
        return;
    // Turns null if the view is destroyed during the callback, in which case refresh must not run.
    QPointer<RvRadioItemView> alive(this);
    auto entity = _entity; // the callback may drop this view
    entity->chooseRadio(options[index]);
    if (alive)
        refresh();
}

void RvRadioItemView::keyPressEvent(QKeyEvent* event)
{
    // Left and Right move the choice along the options, as in a desktop radio group.
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    const QList<RadioData> options = _entity->radioData.value_or(QList<RadioData>{});
    if (step == 0 || !_entity->editable || options.isEmpty()) {
        RvFormRowView::keyPressEvent(event);
        return;
    }
    event->accept();
    int current = -1;
    for (int i = 0; i < options.size(); ++i)
        if (_entity->isChosen(options[i]))
            current = i;
    // With three options and none chosen, Right picks 0 and Left picks 2. From 2, Right gives 3,
    // clamped back to 2: the choice does not wrap round, though choose still runs for the same
    // option.
    const int next = current < 0 ? (step > 0 ? 0 : int(options.size()) - 1)
                                 : std::clamp(current + step, 0, int(options.size()) - 1);
    choose(next);
}
