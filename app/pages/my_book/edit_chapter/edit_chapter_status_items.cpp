/*
 * Shows the editor's figures in two widgets that read the same controller state: a row of small
 * items, and a bar that paints one composed text. Their constructors subscribe to the reactive
 * values, and a change then updates just the part it concerns. Plain fields such as colours,
 * visibility and font size send no notice, so they take effect only through refresh(), which both
 * constructors call last and the owner must call again after changing them. The bar keeps its last
 * text and colour, and painting works from those copies.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_status_items.h"

#include "app/pages/my_book/edit_chapter/dark_room/dark_room_progress_ring.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_text.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/circle_progress_view.h"
#include "app/widgets/realtime_date_time_text.h"
#include "app/widgets/save_status_indicator.h"
#include "app/widgets/writer_typing_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace edit_chapter_status_items {

constexpr int kItemGap = 12;
constexpr int kRingSize = 16;

QColor withAlpha(QColor color, double opacity)
{
    return ThemeUtils::withOpacity(color, opacity);
}

} // namespace edit_chapter_status_items

using namespace edit_chapter_status_items;

// The items are created without a parent; adding them to a layout installed on a widget gives them
// that widget as parent, which then owns them. The black and gray ring is only a starting value:
// _ringColors begins as a pair of zeros, so the first refresh() replaces it for normal opaque
// colours.
EditChapterStatusItems::EditChapterStatusItems(EditChapterController& controller, QWidget* parent)
    : QWidget(parent),
      _controller(controller),
      _progress(new CircleProgressView(0, Qt::black, Qt::gray)),
      _darkRoom(new DarkRoomProgressRing(controller)),
      _indicator(new SaveStatusIndicator(SaveStatus::saved)),
      _saveText(new QLabel),
      _clock(new RealtimeDateTimeText)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kItemGap);
    _progress->setFixedSize(kRingSize, kRingSize);
    row->addWidget(_progress);
    row->addWidget(_darkRoom);
    // The indicator sits 4 right of the item before it, close to its text.
    auto* saveGroup = new QWidget;
    auto* saveRow = new QHBoxLayout(saveGroup);
    saveRow->setContentsMargins(4, 0, 0, 0);
    saveRow->setSpacing(kItemGap);
    saveRow->addWidget(_indicator);
    _saveText->setTextFormat(Qt::PlainText);
    saveRow->addWidget(_saveText);
    row->addWidget(saveGroup);
    _clock->setTextFormat(Qt::PlainText);
    row->addWidget(_clock);
    row->addStretch(1);

    EditChapterState& s = controller.state;
    s.progress.watch(this, [this] { showProgress(); });
    s.isDirty.watch(this, [this] { showSaveState(); });
    s.isFloatingDirty.watch(this, [this] { showSaveState(); });
    s.isFixLeftDirty.watch(this, [this] { showSaveState(); });
    s.isFixRightDirty.watch(this, [this] { showSaveState(); });
    refresh();
}

void EditChapterStatusItems::refresh()
{
    const EditChapterState& s = _controller.state;
    // Copied before showProgress() runs, which colours the ring from this copy and not from the
    // state. A progress change between two rebuilds therefore keeps the colours of the last
    // rebuild.
    _textColor = s.textColor;
    const QColor text = s.textColor.value_or(Qt::black);

    // With no open chapter the ring is hidden; the test for a chapter must stay ahead of isGang,
    // because the optional may be empty.
    _progress->setVisible(s.showProgress && s.chapter && !s.chapter->isGang);
    showProgress();
    _darkRoom->refresh();

    _indicator->setVisible(!s.hideSaveIndicator);
    _indicator->setColor(s.textColor);
    // The font and palette are copied, changed in one respect and set back, so the label keeps its
    // family and its other colour roles.
    QFont saveFont = _saveText->font();
    saveFont.setPixelSize(12);
    _saveText->setFont(saveFont);
    QPalette p = _saveText->palette();
    p.setColor(QPalette::WindowText, withAlpha(text, 0.5));
    _saveText->setPalette(p);
    showSaveState();

    _clock->setVisible(s.showSysTime);
    QFont clockFont = _clock->font();
    clockFont.setPixelSize(13);
    _clock->setFont(clockFont);
    QPalette c = _clock->palette();
    c.setColor(QPalette::WindowText, withAlpha(s.textColor.value_or(Qt::black), 0.7));
    _clock->setPalette(c);
}

void EditChapterStatusItems::showProgress()
{
    const EditChapterState& s = _controller.state;
    const qint64 percent = s.progress();
    // The accent colour once the target is reached, or when the theme gives no text colour.
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    // At 99 the ring still has the text colour; at 100 it switches to the accent.
    const QColor progressColor = percent > 99 || !_textColor ? accent : *_textColor;
    const QColor track = _textColor ? withAlpha(*_textColor, 0.2) : QColor::fromRgba(0xFF999999);
    const auto colors = std::pair(progressColor.rgba(), track.rgba());
    // Going from 40 to 41 leaves the colours equal and only sets the value below. Going from 99 to
    // 100, or a new theme colour, makes a new ring.
    if (colors != _ringColors) {
        // Colours are given at construction: the ring is made again only when they change.
        auto* ring = new CircleProgressView(double(percent), progressColor, track);
        ring->setFixedSize(kRingSize, kRingSize);
        // isVisibleTo() tells whether the old ring was hidden itself, whatever the state of its
        // parents. With isVisible() a ring replaced while this row is not on screen would stay
        // hidden afterwards.
        ring->setVisible(_progress->isVisibleTo(this));
        // The layout hands back the old widget's item, which is ours to delete.
        delete layout()->replaceWidget(_progress, ring);
        // Pointers obtained earlier from progressRing() dangle from here on, so callers must ask
        // for the ring again rather than keep it.
        delete _progress;
        _progress = ring;
        _ringColors = colors;
    }
    _progress->setValue(double(percent));
    _progress->setToolTip(EditChapterStatusText::chapterProgressTooltip(percent));
}

void EditChapterStatusItems::showSaveState()
{
    const EditChapterState& s = _controller.state;
    // One unsaved pane is enough to show saving; the saved state needs all four flags to be clear.
    const bool dirty = s.isDirty() || s.isFloatingDirty() || s.isFixLeftDirty() || s.isFixRightDirty();
    _indicator->setStatus(dirty ? SaveStatus::saving : SaveStatus::saved);
    _saveText->setText(EditChapterStatusText::saveText(dirty));
}

// ---- Status bar ------------------------------------------------------------------------------------

EditChapterStatusBar::EditChapterStatusBar(EditChapterController& controller, WriterTypingState& typing,
                                           QWidget* parent)
    : QWidget(parent), _controller(controller), _typing(typing)
{
    // With a fixed vertical policy the layout takes the height from sizeHint(), so a change of
    // font size has to be announced with updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    EditChapterState& s = controller.state;
    for (const auto* text : {&s.chapterQtyText, &s.bookQtyText, &s.todayQtyText, &s.selectionQtyText,
                             &s.stayDurationText, &s.activeDurationText, &s.idleDurationText, &s.speedMinuteText,
                             &s.speedHourText, &s.feeText})
        text->watch(this, [this] { showText(); });
    typing.curTimeCharQty.watch(this, [this] { showText(); });
    typing.curTimeTextQty.watch(this, [this] { showText(); });
    // Whether the content can scroll is not known yet, so the bar starts without a band until the
    // page calls refresh() with the real value.
    refresh(false);
}

QFont EditChapterStatusBar::textFont() const
{
    QFont f = font();
    // Rounded to whole pixels: 12.5 gives 13, and no stored size gives 12. Measuring and painting
    // both use this font, so they agree on the line height.
    f.setPixelSize(int(std::lround(_controller.state.infoFontSize.value_or(12))));
    return f;
}

void EditChapterStatusBar::refresh(bool canScroll)
{
    const EditChapterState& s = _controller.state;
    _color = withAlpha(s.textColor.value_or(Qt::black), 0.5);
    _band = s.attentionMode && s.selectionQtyText().isEmpty() && canScroll;
    updateGeometry();
    showText();
}

void EditChapterStatusBar::showText()
{
    const QString text = EditChapterStatusText::statusBar(_controller.state, _typing.curTimeCharQty(),
                                                          _typing.curTimeTextQty());
    // Several watched values can change in one go, each calling this method; calls that compose
    // the same text stop here without a repaint.
    if (text == _text)
        return;
    const bool presence = text.isEmpty() != _text.isEmpty();
    _text = text;
    if (presence)
        updateGeometry();
    update();
}

QSize EditChapterStatusBar::sizeHint() const
{
    // Padding 8 above and below; the height of one line, or of two when the text wraps.
    const QFontMetrics metrics(textFont());
    // The 24 is the 12 of padding on each side in paintEvent(), and the lower bound of 1 covers a
    // bar not laid out yet. At width 324 the text has 300: one 420 wide counts as two lines, which
    // at a line height of 17 makes 16 + 34 = 50.
    const int inner = std::max(1, width() - 24);
    const int lines = _text.isEmpty() ? 1 : (metrics.horizontalAdvance(_text) > inner ? 2 : 1);
    return {100, 16 + lines * metrics.height()};
}

void EditChapterStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled before the check for an empty text, so the band appears even when there are no
    // figures to show.
    if (_band)
        painter.fillRect(rect(), QColor::fromRgba(0x61000000));
    if (_text.isEmpty())
        return;
    painter.setPen(_color);
    const QFont f = textFont();
    painter.setFont(f);
    const QRectF box = QRectF(rect()).adjusted(12, 8, -12, -8);
    const QFontMetricsF metrics(f);
    // Mostly one line of labels and counts: drawn from glyphs kept, without shaping it again.
    if (const std::optional<CharGlyphLine::Line> line = _line.layOut(_text, f);
        line && line->naturalWidth <= box.width()) {
        CharGlyphLine::draw(painter, *line, box.left(), box.top() + metrics.ascent());
        return;
    }
    // At most two lines; the second is cut with an ellipsis when the text runs on.
    QTextLayout layout(_text, f);
    // The glyphs shaped to break the lines are kept for drawing them.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QList<QTextLine> lines;
    // createLine() returns an invalid line once the text is used up, so a text that fits in one
    // line leaves the loop early.
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        lines.append(line);
    }
    layout.endLayout();
    double y = box.top();
    for (int i = 0; i < lines.size(); ++i) {
        QTextLine line = lines[i];
        const bool last = i == lines.size() - 1;
        // If the second line starts at 50 and holds 45 of 120 characters, it ends at 95 and text
        // is left over. The whole remainder from 50 is then elided; the line's own 45 characters
        // would fit and get no ellipsis.
        if (last && line.textStart() + line.textLength() < _text.size()) {
            const QString rest = metrics.elidedText(_text.mid(line.textStart()), Qt::ElideRight, box.width());
            painter.drawText(QPointF(box.left(), y + metrics.ascent()), rest);
        } else {
            // The line as laid out above, on the same baseline: the text is shaped once, not again
            // for drawing (the counts change on every key).
            line.setPosition(QPointF(0, y + metrics.ascent() - line.ascent()));
            line.draw(&painter, QPointF(box.left(), 0));
        }
        // The same line step that sizeHint() counts with, so the second line falls inside the
        // height it asked for.
        y += metrics.height();
    }
}
