#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"

#include "app/widgets/mask_box.h"
#include "app/widgets/writer_document_layout.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace chapter_content_edit {

// A margin beside the text column: tinted while the page is dimmed, never in the way of the mouse.
class MarginMask : public QWidget {
public:
    explicit MarginMask(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), MaskBox::kTint); }
};

} // namespace chapter_content_edit

using namespace chapter_content_edit;

ChapterContentEdit::ChapterContentEdit(VnWriterFormatter& formatter, QWidget* parent)
    : WriterTextEdit(formatter, parent),
      _layout(new WriterDocumentLayout(document())),
      _leftMask(new MarginMask(this)),
      _rightMask(new MarginMask(this))
{
    document()->setDocumentLayout(_layout);
    document()->setDocumentMargin(0);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll range ends with the room under the text (setBottomPadding), not with the last
    // line at the top of the view.
    setCenterOnScroll(false);
    // The page's background (colour or picture) shows through the field.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    _leftMask->hide();
    _rightMask->hide();
    // Scrolling and every relayout move the first paragraph: the title row follows it.
    connect(this, &QPlainTextEdit::updateRequest, this, [this] { placeTitleRow(); });
}

void ChapterContentEdit::setBackdrop(const GridLineOptions& options)
{
    // A key while the search bar is open moves a few boxes: only they are painted again, not the
    // whole view (whose see-through ground repaints the page behind it).
    const std::optional<QList<QRectF>> changed = GridPainter::changedMatchAreas(_backdrop, options);
    _backdrop = options;
    if (!changed) {
        viewport()->update();
        return;
    }
    const double originY = contentOriginY() - _layout->lineSpacing() / 2;
    for (const QRectF& area : *changed)
        viewport()->update(area.translated(0, originY).toAlignedRect().adjusted(-2, -2, 2, 2));
}

double ChapterContentEdit::linePitch() const
{
    // The lines are as high as the first one: the text's own fonts decide (Chinese text falls
    // back to a face higher than the field's), not only the field's font.
    const QTextBlock first = document()->firstBlock();
    _layout->blockBoundingRect(first);   // lays the block out
    const QTextLayout* lines = first.layout();
    if (lines && lines->lineCount() > 0)
        return lines->lineAt(0).height() + _layout->lineSpacing();
    return QFontMetricsF(font()).height() + _layout->lineSpacing();
}

void ChapterContentEdit::setTitleRow(QWidget* row, double height)
{
    if (_titleRow && _titleRow != row)
        _titleRow->hide();
    _titleRow = row;
    _titleHeight = row ? height : 0;
    if (row && row->parentWidget() != viewport())
        row->setParent(viewport());
    _layout->setTitleHeight(_titleHeight);
    placeTitleRow();
}

void ChapterContentEdit::setBottomPadding(double height)
{
    _bottomPadding = std::max(0.0, height);
    applyBottomPadding();
}

void ChapterContentEdit::applyBottomPadding()
{
    // A room higher than the view would let the last line leave it, past the view's last line.
    _layout->setBottomPadding(std::min(_bottomPadding, std::max(0.0, viewport()->height() - linePitch())));
}

void ChapterContentEdit::setSideMargins(int left, int right)
{
    if (viewportMargins() != QMargins(left, 0, right, 0))
        setViewportMargins(left, 0, right, 0);
    placeMarginMasks();
    placeTitleRow();
}

void ChapterContentEdit::setMarginsDimmed(bool dimmed)
{
    _marginsDimmed = dimmed;
    placeMarginMasks();
}

double ChapterContentEdit::contentOriginY() const
{
    const QTextBlock first = firstVisibleBlock();
    if (!first.isValid())
        return _titleHeight;
    const double top = blockBoundingGeometry(first).translated(contentOffset()).top();
    if (first.blockNumber() == 0)
        return top + _titleHeight;
    // Lines above the first shown paragraph, at the field's even pitch.
    return top - first.firstLineNumber() * linePitch();
}

void ChapterContentEdit::placeTitleRow()
{
    if (!_titleRow)
        return;
    const QTextBlock first = firstVisibleBlock();
    if (first.isValid() && first.blockNumber() != 0) {
        _titleRow->hide();
        return;
    }
    const double top = first.isValid() ? blockBoundingGeometry(first).translated(contentOffset()).top() : 0;
    _titleRow->setGeometry(0, int(top), viewport()->width(), int(_titleHeight));
    _titleRow->show();
}

void ChapterContentEdit::placeMarginMasks()
{
    const QMargins m = viewportMargins();
    const QRect area = contentsRect();
    _leftMask->setGeometry(area.left(), area.top(), m.left(), area.height());
    // The right margin's mask also covers the scroll bar beside it.
    const int rightStart = area.left() + m.left() + viewport()->width();
    _rightMask->setGeometry(rightStart, area.top(), area.right() + 1 - rightStart, area.height());
    _leftMask->setVisible(_marginsDimmed && m.left() > 0);
    _rightMask->setVisible(_marginsDimmed && m.right() > 0);
    _leftMask->raise();
    _rightMask->raise();
}

void ChapterContentEdit::resizeEvent(QResizeEvent* event)
{
    WriterTextEdit::resizeEvent(event);
    applyBottomPadding();
    placeMarginMasks();
    placeTitleRow();
}

void ChapterContentEdit::focusInEvent(QFocusEvent* event)
{
    if (onFocusIn)
        onFocusIn();
    WriterTextEdit::focusInEvent(event);
}

void ChapterContentEdit::paintEvent(QPaintEvent* event)
{
    GridLineOptions options = _backdrop;
    if (options.lineHeight <= 0)
        options.lineHeight = linePitch();
    const bool paints = (options.drawLines || options.attentionMask || !options.matches.isEmpty())
                        && options.lineHeight > 0;
    if (paints) {
        QPainter painter(viewport());
        // Rules sit in the middle of the space between two lines.
        const double originY = contentOriginY() - _layout->lineSpacing() / 2;
        painter.translate(0, originY);
        const QRectF exposed = QRectF(event->rect()).translated(0, -originY);
        const double rows = std::max(exposed.bottom(), options.contentHeight);
        const int lineCount = GridPainter::lineCount(rows, options.lineHeight);
        if (options.attentionMask && _titleRow && _titleRow->isVisible()) {
            // The first row reaches into the title row, which has a mask of its own: the rules
            // are drawn whole, the mask and the match boxes only below the title row.
            GridLineOptions rules = options;
            rules.attentionMask = false;
            rules.matches.clear();
            GridPainter(rules, lineCount).paint(painter, viewport()->width(), exposed);
            options.drawLines = false;
            QRectF below = exposed;
            below.setTop(std::max(exposed.top(), _titleRow->geometry().bottom() + 1 - originY));
            if (below.height() > 0)
                GridPainter(options, lineCount).paint(painter, viewport()->width(), below);
        } else {
            GridPainter(options, lineCount).paint(painter, viewport()->width(), exposed);
        }
    }
    WriterTextEdit::paintEvent(event);
}
