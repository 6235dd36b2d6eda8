/*
 * Lays out a text in a page look with ruled lines behind it, and builds the titled article around
 * it. Setting a look or a text stores it, hands it to the text view and then renews the grid
 * options. A resize renews the grid alone. Line positions are read from the document's layout at
 * the moment of the call, so they go stale once the width, look or text changes.
 */
#include "app/pages/my_book/edit_chapter/editor_look_text.h"

#include "app/widgets/grid_line_box.h"
#include "app/widgets/select_text.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

EditorLookText::EditorLookText(QWidget* parent) : QWidget(parent)
{
    _text = new SelectText;
    _inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(_inner);
    innerLayout->setSpacing(0);
    innerLayout->addWidget(_text);
    // A block given more room than its text (a page that fills the window) keeps the text on top.
    innerLayout->addStretch(1);
    _grid = new GridLineBox(_inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_grid);
    // Gives the view and the grid the default look before a caller sets one; the stored text is
    // still empty here.
    setLook(_look, false, false);
}

void EditorLookText::setLook(const editor_text_look::PageLook& look, bool showGrid, bool atLeastWindowHigh)
{
    _look = look;
    _showGrid = showGrid;
    _atLeastWindowHigh = atLeastWindowHigh;
    _inner->layout()->setContentsMargins(int(std::lround(look.leftMargin)), 0, int(std::lround(look.rightMargin)),
                                         kBottomPadding);
    _text->setFont(look.contentFont(_text->font()));
    // An invalid colour leaves the view's colour as it was, while updateGrid falls back to black
    // for the lines.
    if (look.text.isValid())
        _text->setColor(look.text);
    _text->setBlockLook(look.lineHeight(), look.contentAlignment());
    // The stored text is handed over again last, once the font, colour and line height are in
    // place.
    _text->setContent(_shown);
    updateGrid();
}

void EditorLookText::setText(const QString& text)
{
    _shown = text;
    _text->setContent(text);
    updateGrid();
}

void EditorLookText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateGrid();
}

void EditorLookText::updateGrid()
{
    GridLineOptions options;
    options.lineHeight = _look.lineHeight();
    // This is the widget's own height, which is why every resize has to come back here.
    options.contentHeight = height();
    options.atLeastWindowHigh = _atLeastWindowHigh;
    options.lineColor = _look.text.isValid() ? _look.text : QColor(Qt::black);
    options.lineOpacity = kGridOpacity;
    options.drawLines = _showGrid;
    _grid->setOptions(options);
}

QList<std::pair<int, int>> EditorLookText::textLines(const QWidget* relativeTo) const
{
    QList<std::pair<int, int>> lines;
    // `relativeTo` must be an ancestor of the viewport, as mapTo demands. No scroll offset is
    // taken off, so the positions hold for a view that stands at its top.
    const QPoint origin = _text->viewport()->mapTo(relativeTo, QPoint(0, 0));
    QAbstractTextDocumentLayout* layout = _text->document()->documentLayout();
    for (QTextBlock block = _text->document()->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* text = block.layout();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const double top = origin.y() + rect.top() + line.y();
            // Rounded outwards so that no part of a line is cut: a top of 10.25 and a height of
            // 21.5 give [10, 32). Neighbouring lines can therefore share a pixel row.
            lines.append({int(std::floor(top)), int(std::ceil(top + line.height()))});
        }
    }
    return lines;
}

// The returned body has no parent, so the caller takes it over; the title and the content become
// its children through the layouts and go with it. `ink` colours the title alone, while the
// content takes its colour from the look.
EditorLookArticle EditorLookArticle::make(const editor_text_look::PageLook& look, const QColor& ink)
{
    EditorLookArticle article;
    article.title = new QLabel;
    // Markup characters in a name are shown as typed instead of being read as rich text.
    article.title->setTextFormat(Qt::PlainText);
    article.title->setWordWrap(true);
    article.title->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    article.title->setFont(look.titleFont(article.title->font()));
    // The ARGB form keeps the ink's opacity, which the plain colour name would drop.
    article.title->setStyleSheet(QStringLiteral("color:%1").arg(ink.name(QColor::HexArgb)));
    article.title->setAlignment(look.titleCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    auto* titleRow = new QWidget;
    auto* titleLayout = new QVBoxLayout(titleRow);
    titleLayout->setContentsMargins(30, 15, 30, 15);
    titleLayout->addWidget(article.title);

    article.content = new EditorLookText;
    article.content->setLook(look, look.gridLines, true);
    article.body = new QWidget;
    auto* column = new QVBoxLayout(article.body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleRow);
    // The block reaches the window's bottom at least, so its ruled lines do.
    column->addWidget(article.content, 1);
    return article;
}
