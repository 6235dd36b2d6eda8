#pragma once
// A text shown read-only and selectable, as tall as its text at the width it is given (a page
// that scrolls holds it), in the application's font at 16 with letter spacing 1.2 and lines 1.5
// times the size apart. Selected text is marked in the accent colour at 30 %; the right-click menu
// is the library's text-field menu (copy, "全选"). The chapter history shows a version in it, and
// the difference view builds on it.
#include <QColor>
#include <QTextEdit>

class SelectText : public QTextEdit {
    Q_OBJECT
public:
    static constexpr double kFontSize = 16;
    static constexpr double kLetterSpacing = 1.2;
    static constexpr double kLineHeightFactor = 1.5;

    explicit SelectText(QWidget* parent = nullptr);

    // Replaces the whole text.
    void setContent(const QString& text);
    // Another line height (pixels) and alignment for every block, from the next setContent on;
    // views that show text in the editor's look use them.
    void setBlockLook(double lineHeight, Qt::Alignment alignment);
    // The text colour (the theme's main text colour until set).
    void setColor(const QColor& color);
    QColor color() const { return _color; }

    // Gives every block of the document a fixed line height (pixels) and the alignment.
    static void formatBlocks(QTextDocument* document, double lineHeight = kFontSize * kLineHeightFactor,
                             Qt::Alignment alignment = Qt::AlignLeft);
    // The view's face: the application's font (or the Kai-style faces) at 16, letter spacing 1.2.
    static QFont textFont(const QFont& base);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The view never scrolls itself (it is as tall as its text): the wheel scrolls the page around it.
    void wheelEvent(QWheelEvent* event) override;
    // The height follows the document's.
    void fitHeight(double documentHeight);
    // The same at once, with the document laid out to its end first.
    void fitHeightNow();

private:
    QColor _color;
    double _lineHeight = kFontSize * kLineHeightFactor;
    Qt::Alignment _alignment = Qt::AlignLeft;
};
