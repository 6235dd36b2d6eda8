#pragma once
// What the chapter editor's controller needs of its content field, and nothing more: the text it
// owns, the selection, the input-method composition, the scroll position, loading a text with a
// caret, the focus, the undo history and the caret boxes that measuring reads. The editor page
// implements it over WriterTextEdit; controller tests drive a fake.
#include "app/utils/text_replacement.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class EditChapterField {
public:
    virtual ~EditChapterField() = default;

    // The field's whole text. The reference stays valid until the next edit. A field may build it
    // on demand, so what runs on every key reads textLength() and textMid() instead.
    virtual const QString& text() const = 0;
    virtual int textLength() const { return int(text().size()); }
    // The code units in [pos, pos + length), clamped to the text.
    virtual QString textMid(int pos, int length) const { return text().mid(pos, length); }

    virtual int selectionBase() const = 0;
    virtual int selectionExtent() const = 0;
    int selectionStart() const { return std::min(selectionBase(), selectionExtent()); }
    int selectionEnd() const { return std::max(selectionBase(), selectionExtent()); }
    virtual void setSelection(int base, int extent) = 0;

    // An input-method composition is in progress.
    virtual bool isComposing() const = 0;
    // Ends the composition, keeping what it shows as typed text (the input method's own commit,
    // else the field's preedit).
    virtual void commitComposition() = 0;

    // Vertical scroll offset in pixels.
    virtual int scrollY() const = 0;
    virtual void setScrollY(int pixels) = 0;

    // Loads a text as a whole (not counted as typing, no undo step) with a collapsed caret,
    // clamped to the text.
    virtual void setTextWithCaret(const QString& text, int caret) = 0;

    // Replaces [from, to) with `text` as one edit the author can undo, reported through
    // onTextChanged like typing, and leaves a collapsed caret at `caret` (clamped).
    virtual void replaceRange(int from, int to, const QString& text, int caret) = 0;

    // Replaces several stretches at once (ascending, not overlapping, offsets of the text as it is
    // now), applied from the last to the first as one edit the author undoes in one step. Reported
    // through onTextChanged once, covering the stretch from the first start to the last end, but
    // not counted as typing: the caller counts what it must. Leaves a collapsed caret at `caret`
    // of the new text (clamped).
    virtual void replaceRanges(const TextReplacements& replacements, int caret) = 0;

    virtual bool hasFocus() const = 0;
    virtual void focus() = 0;

    // The caret box at a text offset, in the text's own pixels: x from the start of its line, y
    // from the top of the first line (a title row above it not counted), one line high without
    // the spacing below it. None while the field is not laid out. Only the offset's paragraph is
    // measured.
    virtual std::optional<QRectF> caretRect(int offset) const
    {
        (void)offset;
        return std::nullopt;
    }
    // From one line's top to the next one's (0 while not laid out).
    virtual double lineHeight() const { return 0; }

    // The caret box at a text offset where the author sees it: in the field's view (y from the
    // view's top edge, the title row and the scroll position taken into account), and on the
    // screen. Cheap for a caret in or near the view. None while the field is not laid out.
    virtual std::optional<QRectF> caretRectInView(int offset) const
    {
        (void)offset;
        return std::nullopt;
    }
    virtual std::optional<QRectF> caretRectOnScreen(int offset) const
    {
        (void)offset;
        return std::nullopt;
    }
    // The text is longer than the view: it can be scrolled.
    virtual bool canScroll() const { return false; }
    // The offsets [first, last] of the text the view shows, widened by `margin` pixels above and
    // below it. None for a field without a view of its own: all of its text counts as shown.
    virtual std::optional<std::pair<int, int>> textAroundView(double margin) const
    {
        (void)margin;
        return std::nullopt;
    }

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void clearUndo() = 0;

    // Called by the field after each change of its text: `removed` was replaced by `added` at
    // `pos` (only the changed stretch), and after each move of the selection.
    std::function<void(int pos, const QString& removed, const QString& added)> onTextChanged;
    std::function<void()> onSelectionChanged;
    // Called after the view scrolled or changed its size: other text may be shown.
    std::function<void()> onViewMoved;
};
