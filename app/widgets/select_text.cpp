/*
 * Keeps a read-only text view exactly as tall as its laid-out document, so that an outer page does
 * the scrolling. New text, a resize and the layout's own size signal all end in fitHeight, the one
 * place that sets the height. Wheel events are passed to an enclosing scroll area, and the context
 * menu is built from the current selection.
 */
#include "app/widgets/select_text.h"

#include "app/pages/my_book/edit_chapter/editor_text_look.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/textFiled/vn_selection_toolbar.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <cmath>

SelectText::SelectText(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    setFont(textFont(font()));
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    const auto& theme = RvThemeManager::getCommonConfig();
    setColor(QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626)));
    // Catches layout changes that come from neither setContent nor a resize, such as a new font.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { fitHeight(size.height()); });
    // With no text yet the height is one line: the larger of 0 and 24 is 24.
    fitHeight(0);
}

QFont SelectText::textFont(const QFont& base)
{
    return editor_text_look::textFont(base, kFontSize, false, kLetterSpacing);
}

void SelectText::setContent(const QString& text)
{
    setPlainText(text);
    // Must follow setPlainText, which replaces the blocks and with them any format set earlier.
    formatBlocks(document(), _lineHeight, _alignment);
    fitHeightNow();
}

// Only stores the values; blocks already shown keep their format. The line height also serves as
// the smallest height in fitHeight.
void SelectText::setBlockLook(double lineHeight, Qt::Alignment alignment)
{
    _lineHeight = lineHeight;
    _alignment = alignment;
}

void SelectText::setColor(const QColor& color)
{
    _color = color;
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Highlight, ThemeUtils::withOpacity(QColor::fromRgba(ThemeUtils::getLightColor()), 0.3));
    p.setColor(QPalette::HighlightedText, color);
    setPalette(p);
    viewport()->setPalette(p);
}

void SelectText::formatBlocks(QTextDocument* document, double lineHeight, Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
    format.setAlignment(alignment);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    // Merging changes just the line height and alignment and leaves other block properties alone.
    cursor.mergeBlockFormat(format);
}

void SelectText::fitHeight(double documentHeight)
{
    // Rounded up so that a fractional last line is not cut: 48.3 becomes 49. The line height is
    // the floor, so an empty text still takes up one line.
    const int height = int(std::ceil(std::max(documentHeight, _lineHeight))) + 2 * frameWidth();
    // Setting the height triggers resizeEvent, which comes back here through fitHeightNow; the
    // check ends that loop once the height matches. The minimum is compared too, since a view can
    // have the right height without being fixed to it.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void SelectText::fitHeightNow()
{
    // The layout reports a new size a turn later; a page that measures or renders right away
    // needs the height now. Setting the width lays the whole document out again even when it is
    // the same, and every change of the view's height comes back here: only a new width may cost
    // a layout.
    if (document()->textWidth() != viewport()->width())
        document()->setTextWidth(viewport()->width());
    fitHeight(document()->documentLayout()->documentSize().height());
}

void SelectText::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so the text is measured against the viewport's new width.
    QTextEdit::resizeEvent(event);
    fitHeightNow();
}

void SelectText::wheelEvent(QWheelEvent* event)
{
    // Handed to the scroll bar of the nearest scrolling page around the view.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            // The larger movement picks the bar, and a tie goes to the vertical one: (120, 30)
            // scrolls sideways, (30, 120) up or down.
            const bool sideways = qAbs(event->angleDelta().x()) > qAbs(event->angleDelta().y());
            QCoreApplication::sendEvent(sideways ? area->horizontalScrollBar() : area->verticalScrollBar(), event);
            return;
        }
    }
    // With no scroll area above, the event is left for the parent widgets.
    event->ignore();
}

void SelectText::contextMenuEvent(QContextMenuEvent* event)
{
    const QTextCursor cursor = textCursor();
    VnEditableTextState state;
    state.editable = false;
    state.hasSelection = cursor.hasSelection();
    state.isEmpty = document()->isEmpty();
    // characterCount includes the closing paragraph separator, which is not part of the text:
    // "abc" counts 4, and a full selection ends at 3.
    state.allSelected = state.hasSelection && cursor.selectionStart() == 0 &&
                        cursor.selectionEnd() >= document()->characterCount() - 1;
    state.copy = [this] { copy(); };
    state.selectAll = [this] { selectAll(); };
    auto* menu = new VnDesktopTextSelectionToolbar(state, this);
    // No pointer to the menu is kept here, so it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popupAt(event->globalPos(), this);
    event->accept();
}
