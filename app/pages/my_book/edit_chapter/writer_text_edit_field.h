#pragma once
// The chapter editor's content field as its controller sees it, over the real WriterTextEdit.
#include "app/pages/my_book/edit_chapter/edit_chapter_field.h"

#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <utility>

class MyUndoHistoryController;
class WriterTextEdit;

class WriterTextEditField final : public QObject, public EditChapterField {
    Q_OBJECT
public:
    // `undo` follows the edit's document (the controller's undo history).
    WriterTextEditField(WriterTextEdit* edit, MyUndoHistoryController* undo, QObject* parent = nullptr);

    const QString& text() const override;
    int textLength() const override;
    QString textMid(int pos, int length) const override;
    int selectionBase() const override;
    int selectionExtent() const override;
    void setSelection(int base, int extent) override;
    bool isComposing() const override;
    void commitComposition() override;
    int scrollY() const override;
    void setScrollY(int pixels) override;
    void setTextWithCaret(const QString& text, int caret) override;
    void replaceRange(int from, int to, const QString& text, int caret) override;
    void replaceRanges(const TextReplacements& replacements, int caret) override;
    bool hasFocus() const override;
    void focus() override;
    std::optional<QRectF> caretRect(int offset) const override;
    double lineHeight() const override;
    std::optional<QRectF> caretRectInView(int offset) const override;
    std::optional<QRectF> caretRectOnScreen(int offset) const override;
    bool canScroll() const override;
    std::optional<std::pair<int, int>> textAroundView(double margin) const override;
    bool canUndo() const override;
    bool canRedo() const override;
    void clearUndo() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pixels from the top of the document to the block's top.
    double blockTop(const QTextBlock& block) const;
    // The block at `y` pixels from the top of the document and the index of its line there (-1 when
    // the block has no lines laid out).
    std::pair<QTextBlock, int> lineAtHeight(double y) const;
    // The offset where the line at `y` pixels from the top of the document starts or ends.
    int offsetAtHeight(double y, bool lineEnd) const;

    QPointer<WriterTextEdit> _edit;
    MyUndoHistoryController* _undo;
};
