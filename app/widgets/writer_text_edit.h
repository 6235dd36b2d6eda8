#pragma once
// The chapter text field: a plain-text editor whose typing goes through the writer's input
// formatter. Typed keys, committed input-method text and pasted or dropped text are formatted
// before they reach the document, each with its corrections in one edit block, so that an undo
// never splits a key from its formatting. Undo steps follow the history's rhythm: the changes made
// within 500 ms of the first change after a pause are one step. Every other change (deletions,
// cut, undo, redo) is counted from the document's own change notices, reading back only the
// stretch that changed. Text the editor loads itself is not counted.
#include "app/utils/chunked_text.h"
#include "app/utils/text_replacement.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_value.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class VnWriterFormatter;
class RichPatternTextController;
class PatternHighlighter;
class QMenu;
class WriterDesktopTextSelectionToolbar;
class QTextBlock;
class QTimer;

class WriterTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // Typing goes through `formatter` (the caller keeps it alive as long as the field).
    explicit WriterTextEdit(VnWriterFormatter& formatter, QWidget* parent = nullptr);
    ~WriterTextEdit() override;

    // Styles the text by the controller's regions (the caller keeps ownership).
    void setPatternController(RichPatternTextController* controller);
    // Follows this field's undo stack.
    void setUndoController(MyUndoHistoryController* controller);
    // The clock of the undo rhythm (tests).
    void setUndoClock(MyUndoRhythm::Clock clock) { _undoRhythm = MyUndoRhythm(std::move(clock)); }

    // Loads a text as a whole, uncounted, and forgets the undo history.
    void setChapterText(const QString& text);
    RvTextEditingValue editingValue() const;
    // Replaces the stretches (ascending, not overlapping, offsets of the text as it is now) in one
    // edit block, from the last to the first so that each offset still holds when its turn comes:
    // one undo step and one change report, from the first stretch's start to the last one's end.
    // Not counted as typing: the caller counts what it must.
    void replaceStretches(const TextReplacements& replacements);
    // The text as the field holds it (line breaks as "\n"). Built as one string on first use after
    // an edit and kept until the next one: what runs on every key reads textLength() and
    // textMid() instead.
    const QString& plainText() const { return _shadow.toString(); }
    int textLength() const { return int(_shadow.size()); }
    QString textMid(int pos, int length) const { return _shadow.mid(pos, length); }
    // The preedit of an input-method composition in progress; empty when none.
    QString preeditText() const;
    // The caret rectangle, for pop-ups placed at the caret.
    QRect getLocationOfCursor() const { return cursorRect(); }

    // The caret's height while the field holds text (none: the line's own, as for an empty field,
    // whose caret always matches its hint). The caret is 2 pixels wide.
    void setCaretHeight(std::optional<qreal> height);
    std::optional<qreal> caretHeight() const { return _caretHeight; }
    // Where the caret is drawn at the selection's end, in viewport coordinates, when it is shown.
    QRectF caretBox() const;

    // Run just before a paste or a cut is applied.
    std::function<void()> onBeforePaste;
    std::function<void()> onBeforeCut;
    // Adds the editor's own entries after the standard ones.
    std::function<void(QMenu*)> contextMenuExtender;

    // The right-click menu as it would open now (the caller owns it).
    WriterDesktopTextSelectionToolbar* createWriterContextMenu();
    void pasteWithHooks();
    void cutWithHooks();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The blocks about to be drawn keep their glyphs (with a writer's layout): drawn again after
    // each key and measured for the search's boxes, they are not shaped again each time.
    void keepGlyphsInView();
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

Q_SIGNALS:
    // The text changed by an edit (not by a loaded text): `removed` was replaced by `added` at
    // `pos`, only the changed stretch.
    void textEdited(int pos, const QString& removed, const QString& added);

private:
    void onContentsChange(int pos, int removed, int added);
    // The document's text in [pos, pos + length), line breaks as "\n".
    QString documentText(int pos, int length) const;
    void typeText(const QString& typed);
    // Writes the formatter's answer for the stretch of the document that starts at `offset`.
    void applyValue(const RvTextEditingValue& from, const RvTextEditingValue& to, int offset);
    VnWriterFormatter& formatter() { return _formatter; }
    // The caret in the block's layout at `position` (preedit included), in viewport coordinates.
    QRectF caretBoxAt(const QTextBlock& block, int position) const;

    VnWriterFormatter& _formatter;
    QPointer<RichPatternTextController> _patterns;
    PatternHighlighter* _highlighter = nullptr;
    QTimer* _fullPass = nullptr;           // exact region pass once typing pauses
    ChunkedText _shadow;                   // the document's text as last seen
    bool _applying = false;                // a formatted edit is being written: already counted
    bool _loading = false;                 // a whole text is being loaded: not counted
    bool _uncounted = false;               // replaceStretches is writing: reported, not counted
    // The changes replaceStretches made (position and lengths as reported): undoing or redoing one
    // is not typing either. Only the latest few are kept.
    struct UncountedChange {
        int pos = 0;
        int oldLength = 0;
        int newLength = 0;
    };
    QList<UncountedChange> _uncountedChanges;
    bool _commandAdded = false;            // the change being reported is a new undo step
    // A deletion key or a cut is under way (true: it removes a selection).
    std::optional<bool> _pendingDeletion;
    MyUndoRhythm _undoRhythm;
    std::optional<qreal> _caretHeight;
    QRectF _paintedCaret;                  // the caret drawn last (a fixed height may pass the line)
};
