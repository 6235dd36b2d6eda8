/*
 * Drives a paged reader with two values: the whole index of the chosen page and a fractional
 * position that painting follows. A cut replaces the pages, drops the screen's cached layouts and,
 * one event-loop turn later, turns to the caret's page. A turn sets the index at once and lets an
 * animation carry the position there. The screen widget paints from the view's state and, as its
 * friend, writes the position itself during a drag. The column has to be laid out before a cut,
 * because the page size comes from it.
 */
#include "app/pages/my_book/book_reader/novel_reader_view.h"

#include "app/pages/my_book/book_reader/phone_shell_container.h"
#include "app/pages/my_book/book_reader/text_pagination_painter.h"
#include "app/pages/my_book/book_reader/text_paginator.h"
#include "app/widgets/common_actions.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <memory>

namespace novel_reader_view {

// The CSS "ease" curve, which page turns by a tap follow.
QEasingCurve easeCurve()
{
    // The segment starts at an implied (0, 0) and has to end at (1, 1), so that a turn lands
    // exactly on its end value.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// A drag of more than this share of the page turns it; a shorter one springs back.
constexpr double kTurnShare = 0.2;

} // namespace novel_reader_view

// The phone's screen: paints the title, the pages at the view's position and the footer, and turns
// the pages at taps and drags.
class NovelReaderScreen : public QWidget {
public:
    explicit NovelReaderScreen(NovelReaderView& view) : _view(view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        // One turn of the ring per second without end; the value is read as degrees in
        // paintProgress, and each tick asks for a repaint.
        _spin.setStartValue(0.0);
        _spin.setEndValue(360.0);
        _spin.setDuration(1000);
        _spin.setLoopCount(-1);
        connect(&_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // The pages, the style or the size changed: every layout is made again.
    void forget()
    {
        _painters.clear();
        _title.reset();
        // The ring spins only while there are no pages; stopping it otherwise ends the constant
        // repaints.
        if (_view.pages().isEmpty()) {
            if (_spin.state() != QAbstractAnimation::Running)
                _spin.start();
        } else {
            _spin.stop();
        }
        update();
    }
    void forgetTitle()
    {
        _title.reset();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const NovelReaderView::Inputs& in = _view.inputs();
        const ReaderColumn& column = _view.column();
        if (_view.pages().isEmpty()) {
            paintProgress(p, in.style.color);
            return;
        }
        // The title is laid out at the first paint that needs it and kept until forget or
        // forgetTitle drops it, so frames of a turn don't lay it out again.
        if (!_title)
            _title = std::make_unique<LaidOutPageText>(in.title, ReaderColumn::titleStyle(in.style), column.title.width());
        _title->draw(p, column.title.topLeft());
        paintPages(p, column.pageArea);
        const PageTextStyle footer = ReaderColumn::footerStyle(in.style);
        p.setFont(footer.font);
        p.setPen(footer.color);
        p.drawText(column.footer, Qt::AlignRight | Qt::AlignVCenter,
                   ReaderColumn::footerText(_view.currentIndex(), int(_view.pages().size())));
    }

    // A left press only records where it began; whether it is a tap or a drag is settled by later
    // moves and the release. Without pages it is ignored, so _pressed stays false and the move and
    // release handlers do nothing for it.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || _view.pages().isEmpty())
            return;
        _pressed = true;
        _dragging = false;
        _pressX = event->position().x();
        _pressPosition = _view.position();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!_pressed)
            return;
        const double dx = event->position().x() - _pressX;
        if (!_dragging && std::abs(dx) < QApplication::startDragDistance())
            return;
        // The start point is taken again once the drag distance is passed, so the page doesn't
        // jump by the distance already moved. The running turn is stopped first, or its next tick
        // would overwrite the dragged position.
        if (!_dragging) {
            // A drag takes the page view where a running turn left it.
            _dragging = true;
            _view._turn->stop();
            _pressPosition = _view.position();
            _pressX = event->position().x();
            return;
        }
        // Moving left goes forward: on a page area 300 wide, a dx of -150 adds 0.5 to the
        // position. The width is held to at least 1 for the division, and the clamp stops the drag
        // at the first and last page.
        const double width = std::max(1.0, _view.column().pageArea.width());
        const double last = double(_view.pages().size() - 1);
        _view._position = std::clamp(_pressPosition - dx / width, 0.0, last);
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            if (!_view.pages().isEmpty()) {
                // The menu entry may run after the reader is gone, so it holds a guarded pointer
                // and checks it.
                QPointer<NovelReaderView> view(&_view);
                showRightPop(this, event->position(),
                             {{NovelReaderView::kLocate, menuIcon(QStringLiteral("edit")), [view] {
                                   if (view)
                                       view->locateCurrentPage();
                               }}});
            }
            return;
        }
        if (event->button() != Qt::LeftButton || !_pressed)
            return;
        _pressed = false;
        if (_dragging) {
            _dragging = false;
            // From position 2.0, a release at 2.3 has moved 0.3 and goes up to page 3, one at 1.7
            // goes down to page 1, and one at 2.15 returns to 2. A drag that caught a turn midway
            // starts from a fraction, so springing back means the nearest whole page.
            const double moved = _view.position() - _pressPosition;
            int target = int(std::lround(_pressPosition));
            if (moved > novel_reader_view::kTurnShare)
                target = int(std::ceil(_view.position()));
            else if (moved < -novel_reader_view::kTurnShare)
                target = int(std::floor(_view.position()));
            _view.turnTo(target, NovelReaderView::kTurnMs);
            return;
        }
        // A tap: the left third turns back, the right third on, the middle does nothing.
        const double x = event->position().x();
        if (x < width() / 3.0)
            _view.previousPage();
        else if (x > width() * 2.0 / 3.0)
            _view.nextPage();
    }

private:
    void paintPages(QPainter& p, const QRectF& area)
    {
        if (area.width() <= 0)
            return;
        const NovelReaderView::Inputs& in = _view.inputs();
        const PageInfos& pages = _view.pages();
        const double position = _view.position();
        p.save();
        // The page view clips its pages sideways; a page's text itself is not clipped below.
        p.setClipRect(QRectF(area.left(), 0, area.width(), height()));
        // At position 2.4 pages 2 and 3 are painted, shifted by -0.4 and +0.6 of the width; at a
        // whole position the two bounds meet and one page is painted.
        const int first = std::max(0, int(std::floor(position)));
        const int last = std::min(int(pages.size()) - 1, int(std::ceil(position)));
        for (int i = first; i <= last; ++i) {
            // The lookup inserts an empty entry for a new index. A painter is reused only if its
            // page still equals the current one; a change of style or width isn't checked here,
            // which is why forget has to clear the cache then.
            auto& painter = _painters[i];
            if (!painter || painter->page() != pages[i])
                painter = std::make_shared<TextPaginationPainter>(pages[i], in.style, area.width());
            painter->paint(p, QPointF(area.left() + (i - position) * area.width(), area.top()));
        }
        p.restore();
        // Pages far from the one shown are laid out again when they come back.
        for (auto it = _painters.begin(); it != _painters.end();)
            it = std::abs(it.key() - position) > 2 ? _painters.erase(it) : std::next(it);
    }

    void paintProgress(QPainter& p, const QColor& color)
    {
        // At most 36 across, and no more than half the shorter side of a small screen; at 2 or
        // less nothing is drawn.
        const double size = std::min(36.0, std::min(width(), height()) * 0.5);
        if (size <= 2)
            return;
        const QRectF ring(width() / 2.0 - size / 2, height() / 2.0 - size / 2, size, size);
        QPen pen(color, std::max(1.0, size / 9));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // drawArc counts in sixteenths of a degree, counterclockwise, so the negated angle makes
        // the ring turn clockwise. The span is three quarters of a circle.
        p.drawArc(ring, int(-_spin.currentValue().toDouble() * 16), 270 * 16);
    }

    NovelReaderView& _view;
    // Keyed by page index; paintPages removes entries more than two pages from the position.
    QHash<int, std::shared_ptr<TextPaginationPainter>> _painters;
    std::unique_ptr<LaidOutPageText> _title;
    QVariantAnimation _spin;
    bool _pressed = false;
    bool _dragging = false;
    double _pressX = 0;
    // Counted in pages, like the view's position, while _pressX is in pixels.
    double _pressPosition = 0;
};

NovelReaderView::NovelReaderView(Inputs inputs, QWidget* parent)
    : QWidget(parent), _inputs(std::move(inputs)), _repaginate(new QTimer(this)), _turn(new QVariantAnimation(this))
{
    auto* screen = new NovelReaderScreen(*this);
    _screen = screen;
    const ReaderGeometry& g = _inputs.geometry;
    _shell = new PhoneShellContainer(screen, g.phone, g.bezel, g.cornerRadius, this);
    setFixedSize(_shell->sizeHint());
    // Needed before any paint or cut, since both read the rows from _column.
    relayoutColumn();
    _repaginate->setSingleShot(true);
    _repaginate->setInterval(kRepaginateDelayMs);
    connect(_repaginate, &QTimer::timeout, this, &NovelReaderView::paginateNow);
    connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _position = value.toDouble();
        _screen->update();
    });
    // There are no pages yet, so this starts the progress ring.
    screen->forget();
    // The first pages are cut after the first frame.
    requestPagination();
}

// The timer and the animation are children that outlive this body until QWidget's destructor
// deletes them, so they are stopped before the members they write to go.
NovelReaderView::~NovelReaderView()
{
    _repaginate->stop();
    _turn->stop();
}

void NovelReaderView::relayoutColumn()
{
    const QRectF screen = _inputs.geometry.screen();
    ReaderColumn rows = ReaderColumn::of(_inputs.geometry, _inputs.style, _inputs.title);
    // In the screen's own coordinates.
    rows.title.translate(-screen.topLeft());
    rows.pageArea.translate(-screen.topLeft());
    rows.footer.translate(-screen.topLeft());
    _column = rows;
}

// Requests made before the queued call runs collapse into one. The flag is checked again on that
// turn, because a direct paginateNow in between clears it and has already done the work.
void NovelReaderView::requestPagination()
{
    if (_paginationRequested)
        return;
    _paginationRequested = true;
    QTimer::singleShot(0, this, [this] {
        if (_paginationRequested)
            paginateNow();
    });
}

bool NovelReaderView::isRepaginationPending() const { return _paginationRequested || _repaginate->isActive(); }

bool NovelReaderView::isTurning() const { return _turn->state() == QAbstractAnimation::Running; }

void NovelReaderView::paginateNow()
{
    // Clears both kinds of pending work first: this cut reads the latest inputs, so a waiting
    // request or timer would only repeat it.
    _paginationRequested = false;
    _repaginate->stop();
    const QString content = _inputs.content ? _inputs.content() : QString();
    const TextPaginator paginator(_inputs.style, _column.pageArea.width(), _column.pageArea.height());
    TextPaginator::Result result = paginator.paginate(content, _inputs.caretOffset);
    _pages = std::move(result.pages);
    // With no pages the index falls to 0 rather than -1. The position is kept within the new range
    // as well: a position of 7 with 5 pages left becomes 4.
    _current = std::clamp(result.currentIndex, 0, std::max(0, int(_pages.size()) - 1));
    _position = std::clamp(_position, 0.0, std::max(0.0, double(_pages.size() - 1)));
    static_cast<NovelReaderScreen*>(_screen)->forget();
    // Reported after every cut, even at an unchanged index, because the page count may differ.
    if (_inputs.onPageChanged)
        _inputs.onPageChanged(_current + 1, int(_pages.size()));
    // After the frame that shows the new pages, the view moves to the caret's page.
    const int target = _current;
    // If the index changed or the pages shrank before this runs, the move is dropped, so it can't
    // undo a newer turn.
    QTimer::singleShot(0, this, [this, target] {
        if (target == _current && target < _pages.size())
            turnTo(target, std::abs(_position - target) > 1e-9 ? kSettleMs : 0);
    });
    Q_EMIT paginated();
}

void NovelReaderView::setCurrent(int index)
{
    if (index == _current)
        return;
    _current = index;
    _screen->update();
    if (_inputs.onPageChanged)
        _inputs.onPageChanged(_current + 1, int(_pages.size()));
}

void NovelReaderView::turnTo(int index, int ms)
{
    if (_pages.isEmpty())
        return;
    index = std::clamp(index, 0, int(_pages.size()) - 1);
    // The old turn is stopped before the index and position change, so its ticks can't pull the
    // position back. The index is set before the animation, so the footer names the target page
    // while the pages still move.
    _turn->stop();
    setCurrent(index);
    if (ms <= 0) {
        _position = index;
        _screen->update();
        return;
    }
    _turn->setDuration(ms);
    // The duration also picks the curve: kSettleMs moves evenly, any other duration eases. The
    // start is the present position, which may be a fraction after a drag.
    _turn->setEasingCurve(ms == kSettleMs ? QEasingCurve(QEasingCurve::Linear) : novel_reader_view::easeCurve());
    _turn->setStartValue(_position);
    _turn->setEndValue(double(index));
    _turn->start();
}

// Steps from the index, not the moving position, so a second tap during a turn goes one page
// further.
void NovelReaderView::previousPage()
{
    if (_current > 0)
        turnTo(_current - 1, kTurnMs);
}

void NovelReaderView::nextPage()
{
    if (_current + 1 < _pages.size())
        turnTo(_current + 1, kTurnMs);
}

void NovelReaderView::locateCurrentPage()
{
    if (_current < _pages.size() && _inputs.onLocate)
        _inputs.onLocate(_pages[_current]);
}

// Starting a running timer restarts it, so steady typing keeps pushing the cut back.
void NovelReaderView::contentChanged() { _repaginate->start(); }

void NovelReaderView::setTitle(const QString& title)
{
    if (title == _inputs.title)
        return;
    _inputs.title = title;
    // The title's height takes from the page area: the pages are measured again after the delay.
    const ReaderColumn before = _column;
    // Only the title's layout is dropped; the page painters stay until the delayed cut. A cut
    // already requested will read the new column itself, so the timer isn't needed then.
    relayoutColumn();
    static_cast<NovelReaderScreen*>(_screen)->forgetTitle();
    if (!_paginationRequested && before.pageArea != _column.pageArea)
        _repaginate->start();
}

void NovelReaderView::setCaretOffset(int offset)
{
    if (offset == _inputs.caretOffset)
        return;
    // Several caret moves in one turn queue a single jump, which reads the last offset.
    _inputs.caretOffset = offset;
    if (_caretJumpQueued)
        return;
    _caretJumpQueued = true;
    // After the frame, and only on pages of the current text: a content change of the same turn
    // re-pages instead, and that turns to the caret itself.
    QTimer::singleShot(0, this, [this] {
        _caretJumpQueued = false;
        if (isRepaginationPending() || _pages.isEmpty())
            return;
        // A caret past the text stands at its end (the last page ends one past the text).
        const int caret = std::clamp(_inputs.caretOffset, 0, std::max(0, _pages.last().end - 1));
        // If the last page ends at 101, a caret at 150 is looked up as 100.
        const int page = TextPaginator::pageOf(_pages, caret);
        if (page != _current)
            turnTo(page, 0);
    });
}

void NovelReaderView::setLook(const PageTextStyle& style, const ReaderGeometry& geometry)
{
    // A new colour is only painted; a new face, size or line height measures differently.
    const bool sameMeasure = style.font == _inputs.style.font && style.lineHeight == _inputs.style.lineHeight;
    if (sameMeasure && style.color == _inputs.style.color && geometry == _inputs.geometry)
        return;
    // Kept to compare page area sizes: a page area that only moved needs no new cut.
    const ReaderColumn before = _column;
    _inputs.style = style;
    _inputs.geometry = geometry;
    _shell->setShape(geometry.phone, geometry.bezel, geometry.cornerRadius);
    setFixedSize(_shell->sizeHint());
    relayoutColumn();
    // Needed for a colour change too, since the cached layouts were made with the old style. Until
    // a delayed cut runs, the old pages are shown in the new look.
    static_cast<NovelReaderScreen*>(_screen)->forget();
    // Before the first pages are cut, the pending cut takes the new look.
    if (!_paginationRequested && (!sameMeasure || before.pageArea.size() != _column.pageArea.size()))
        _repaginate->start();
}
