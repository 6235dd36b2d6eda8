/*
 * Lays out a row of selectable tags and reports the chosen one. relayout() measures the labels and
 * turns them into rectangles by mode; the area widget paints those rectangles and tests clicks
 * against them, so drawing and hit testing agree. Clicks and arrow keys both go through tap(),
 * which changes the selection and calls the owner. In scroll mode the rectangles are in the
 * coordinates of the scrolled content, not of the bar.
 */
#include "lumenkit/widgets/view/rv_select_tag.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rv_select_tag_detail {

constexpr int kPaddingH = 12;
constexpr int kPaddingV = 4;
constexpr int kMargin = 10;      // around each tag in scroll and wrap modes
constexpr double kRadius = 15;
constexpr int kBarPadding = 10;  // above and below the tags

QFont tagFont(QFont font)
{
    font.setPixelSize(12);
    return font;
}

} // namespace rv_select_tag_detail

// Paints the tags and turns clicks into taps; in scroll mode it is the scrolled content.
class RvSelectTagArea : public QWidget {
public:
    explicit RvSelectTagArea(RvSelectTag* bar) : _bar(bar) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(rv_select_tag_detail::tagFont(font()));
        for (int i = 0; i < _bar->_rects.size(); ++i) {
            const QRectF r = _bar->_rects.at(i);
            const bool selected = i == _bar->_selected;
            p.setPen(Qt::NoPen);
            p.setBrush(_bar->tagFill(i));
            // The radius is capped at half the height, so a low tag gets fully round ends.
            p.drawRoundedRect(r, std::min(rv_select_tag_detail::kRadius, r.height() / 2), std::min(rv_select_tag_detail::kRadius, r.height() / 2));
            p.setPen(selected ? _bar->_options.selectedTextColor : _bar->_options.unselectedTextColor);
            // Drawn as plain text: a label is shown as typed.
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, _bar->_tags.at(i));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A click between tags matches no rectangle and leaves the selection alone.
        for (int i = 0; i < _bar->_rects.size(); ++i) {
            if (_bar->_rects.at(i).contains(event->position().toPoint())) {
                _bar->tap(i);
                return;
            }
        }
    }

private:
    RvSelectTag* _bar;
};

RvSelectTag::RvSelectTag(const QStringList& tags, std::function<void(int)> onSelect, int selectedIndex,
                         RvSelectTagMode mode, const RvSelectTagOptions& options, QWidget* parent)
    : QWidget(parent), _tags(tags), _onSelect(std::move(onSelect)), _ownerIndex(selectedIndex), _selected(selectedIndex),
      _mode(mode), _options(options)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets the bar take focus by click or Tab, which the arrow keys in keyPressEvent need.
    setFocusPolicy(Qt::StrongFocus);
    _area = new RvSelectTagArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (mode == RvSelectTagMode::scroll) {
        _scroll = new QScrollArea;
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Keeps the scroll area and its content clear, so the background painted by the bar shows
        // through.
        _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        // Otherwise the scroll area could take the focus, and the arrow keys with it.
        _scroll->setFocusPolicy(Qt::NoFocus);
        _scroll->setWidget(_area);
        layout->addWidget(_scroll);
    } else {
        layout->addWidget(_area);
    }
    // Comes last because it uses _area and, in scroll mode, _scroll. Each resize repeats it with
    // the new width.
    relayout();
}

QColor RvSelectTag::tagFill(int index) const
{
    if (index != _selected)
        return _options.unselectedTagColor;
    return _options.selectedTagColor.value_or(
        QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF)));
}

QRect RvSelectTag::tagRect(int index) const
{
    if (index < 0 || index >= _rects.size())
        return {};
    // mapTo takes the scroll position into account, so the result is where the tag now appears in
    // the bar, possibly outside its visible part.
    return QRect(_area->mapTo(this, _rects.at(index).topLeft()), _rects.at(index).size());
}

void RvSelectTag::setSelectedIndex(int selectedIndex)
{
    // Compared with the owner's last value, not with the current selection. If the owner passed 0
    // and the user then tapped 2, passing 0 again keeps 2; passing 1 selects 1.
    if (selectedIndex == _ownerIndex)
        return;
    _ownerIndex = selectedIndex;
    _selected = selectedIndex;
    _area->update();
}

void RvSelectTag::setTags(const QStringList& tags)
{
    // The selected index stays as it is, so it may now point at another label or at none.
    _tags = tags;
    relayout();
}

void RvSelectTag::tap(int index)
{
    // The selection is set before the callback, which therefore sees the new state. _ownerIndex is
    // left alone, so an owner repeating its old value does not undo the tap.
    _selected = index;
    _area->update();
    if (_onSelect)
        _onSelect(index);
}

QList<QSize> RvSelectTag::tagSizes() const
{
    using namespace rv_select_tag_detail;
    // The same font as in the area's paintEvent; a different one would make the tags too wide or
    // too narrow for their labels.
    const QFontMetrics metrics(tagFont(font()));
    QList<QSize> sizes;
    for (const QString& tag : _tags)
        sizes.append(QSize(metrics.horizontalAdvance(tag) + 2 * kPaddingH, metrics.height() + 2 * kPaddingV));
    return sizes;
}

QList<QRect> RvSelectTag::layoutTags(const QList<QSize>& sizes, RvSelectTagMode mode, int width, int height)
{
    using namespace rv_select_tag_detail;
    QList<QRect> rects;
    const int n = int(sizes.size());
    if (n == 0)
        return rects;
    switch (mode) {
    case RvSelectTagMode::share: {
        const double cell = double(width) / n;
        for (int i = 0; i < n; ++i) {
            // With a width of 300 and three tags, each cell is 100, and tags 40 wide start at 30,
            // 130 and 230. A tag wider than its cell is cut to the cell.
            const int w = std::min(sizes.at(i).width(), int(cell));
            rects.append(QRect(int(i * cell + (cell - w) / 2), (height - sizes.at(i).height()) / 2, w, sizes.at(i).height()));
        }
        break;
    }
    case RvSelectTagMode::scroll: {
        int x = 0;
        for (const QSize& s : sizes) {
            // Margins of neighbours add up: widths 50 and 40 start at 10 and 80, which leaves 20
            // between them.
            rects.append(QRect(x + kMargin, (height - s.height()) / 2, s.width(), s.height()));
            x += s.width() + 2 * kMargin;
        }
        break;
    }
    case RvSelectTagMode::wrap: {
        // Lines of tags (each with its margins), the free width of each line spread evenly.
        int i = 0;
        int y = 0;
        while (i < n) {
            int used = 0;
            int j = i;
            int lineHeight = 0;
            // The first tag of a line is taken even if it is too wide; without that, j would stay
            // at i and the outer loop would never end.
            while (j < n && (j == i || used + sizes.at(j).width() + 2 * kMargin <= width)) {
                used += sizes.at(j).width() + 2 * kMargin;
                lineHeight = std::max(lineHeight, sizes.at(j).height());
                ++j;
            }
            // The free width is split into one more part than there are tags. At a width of 300,
            // tags of 50, 60 and 70 use 240 with margins, so each gap is 15 and the first tag
            // starts at 25. An overwide tag would give a negative gap, which becomes 0.
            const double gap = std::max(0.0, double(width - used) / (j - i + 1));
            double x = gap;
            for (int k = i; k < j; ++k) {
                rects.append(QRect(int(x) + kMargin, y, sizes.at(k).width(), sizes.at(k).height()));
                x += sizes.at(k).width() + 2 * kMargin + gap;
            }
            y += lineHeight + kMargin;
            i = j;
        }
        break;
    }
    }
    return rects;
}

void RvSelectTag::relayout()
{
    using namespace rv_select_tag_detail;
    const int inner = kHeight - 2 * kBarPadding;
    const QList<QSize> sizes = tagSizes();
    if (_mode == RvSelectTagMode::scroll) {
        int total = 0;
        for (const QSize& s : sizes)
            total += s.width() + 2 * kMargin;
        // The content is at least as wide as the viewport, and wider when the tags need it, which
        // is what makes it scroll.
        _area->resize(std::max(total, _scroll->viewport()->width()), height());
        _rects = layoutTags(sizes, _mode, _area->width(), height());
    } else {
        _rects = layoutTags(sizes, _mode, width(), inner);
        // The tags were laid out within the inner height, so they are moved down past the upper
        // padding.
        for (QRect& r : _rects)
            r.translate(0, kBarPadding);
    }
    _area->update();
}

void RvSelectTag::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void RvSelectTag::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _options.bgColor);
}

void RvSelectTag::keyPressEvent(QKeyEvent* event)
{
    const int n = count();
    if (n > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        // Without a valid selection the start lies just outside the row: Right goes from -1 to the
        // first tag, Left from n to the last.
        const int from = _selected >= 0 && _selected < n ? _selected : (step > 0 ? -1 : n);
        // Stops at the ends instead of wrapping round. Pressing Right on the last tag taps it
        // again, so the owner is called once more with the same index.
        const int next = std::clamp(from + step, 0, n - 1);
        tap(next);
        // tagRect() gives bar coordinates, while ensureVisible() expects those of the content, so
        // the scroll position is added back. The tag's centre is kept 40 px from the edges where
        // the scroll range allows.
        if (_scroll)
            _scroll->ensureVisible(tagRect(next).center().x() + _scroll->horizontalScrollBar()->value(), 0, 40, 0);
        return;
    }
    QWidget::keyPressEvent(event);
}
