/*
 * Shows a path as a single row of clickable labels that scrolls sideways without visible scroll
 * bars. _items is the source of the row: whenever it changes, rebuild() recreates all the entries.
 * Tapping an earlier crumb drops those after it and then reports the tap, while setItems()
 * replaces the path and glides to its end after a short delay.
 */
#include "lumenkit/widgets/view/rv_bread_crumbs.h"

#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

RvBreadCrumbs::RvBreadCrumbs(const QList<RvCrumb>& items, const QColor& color, const QColor& lastColor,
                             std::function<void(int, const RvCrumb&)> onTap, QWidget* parent)
    : QWidget(parent), _items(items), _color(color), _lastColor(lastColor), _onTap(std::move(onTap)),
      _scroll(new QScrollArea), _later(new QTimer(this)), _scrolling(new QVariantAnimation(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row grow to the viewport, so that the stretch at its end keeps a short path on the
    // left.
    _scroll->setWidgetResizable(true);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    layout->addWidget(_scroll);
    _later->setSingleShot(true);
    _later->setInterval(50);
    connect(_later, &QTimer::timeout, this, &RvBreadCrumbs::scrollToEnd);
    _scrolling->setDuration(200);
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    _scrolling->setEasingCurve(ease);
    connect(_scrolling, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _scroll->horizontalScrollBar()->setValue(v.toInt()); });
    rebuild();
}

QStringList RvBreadCrumbs::shownTexts() const
{
    QStringList texts;
    // Items a, b, c give "a>", "b>", "c".
    for (int i = 0; i < _items.size(); ++i)
        texts << (i < _items.size() - 1 ? _items.at(i).name + QStringLiteral(">") : _items.at(i).name);
    return texts;
}

// The pointer is good until the next rebuild.
QWidget* RvBreadCrumbs::entryAt(int index) const
{
    return index >= 0 && index < _entries.size() ? _entries.at(index) : nullptr;
}

void RvBreadCrumbs::rebuild()
{
    // A tap reaches here from inside an entry of this very row, so the old row must survive until
    // control returns to the event loop. Left in place, setWidget() would delete it at once.
    if (QWidget* old = _scroll->takeWidget())
        old->deleteLater();
    _entries.clear();
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList texts = shownTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts.at(i));
        // Keeps a name that contains markup from being rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, i < texts.size() - 1 ? _color : _lastColor);
        label->setPalette(palette);
        auto* entry = new RvInkWell(label);
        entry->setSplash(true);
        entry->setOnTap([this, i] { tap(i); });
        row->addWidget(entry);
        _entries.append(entry);
    }
    row->addStretch(1);
    _scroll->setWidget(line);
    _scroll->setFixedHeight(line->sizeHint().height());
}

void RvBreadCrumbs::tap(int index)
{
    if (index < 0 || index >= _items.size())
        return;
    // With a, b, c, tapping index 0 leaves just a, and the callback gets (0, a). Tapping the last
    // crumb changes nothing but is still reported.
    if (index < _items.size() - 1) {
        _items.erase(_items.begin() + index + 1, _items.end());
        rebuild();
    }
    if (_onTap)
        _onTap(index, _items.at(index));
}

void RvBreadCrumbs::setItems(const QList<RvCrumb>& items)
{
    _items = items;
    rebuild();
    // The delay lets the new row be laid out before its scroll range is read. Restarting the timer
    // merges quick successive calls into one scroll.
    _later->start();
}

void RvBreadCrumbs::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_shownOnce) {
        _shownOnce = true;
        // After the first frame, when the line has its width.
        QTimer::singleShot(0, this, &RvBreadCrumbs::scrollToEnd);
    }
}

void RvBreadCrumbs::scrollToEnd()
{
    QScrollBar* bar = _scroll->horizontalScrollBar();
    // start() does nothing on a running animation, so it is stopped first and sets off again from
    // the current position.
    _scrolling->stop();
    _scrolling->setStartValue(bar->value());
    // The maximum is 0 when the whole row fits.
    _scrolling->setEndValue(bar->maximum());
    _scrolling->start();
}
