#pragma once
// Draws the merged regions of a RichPatternTextController in a text document. Regions are found
// by the controller over the whole text; this only paints the blocks they touch.
#include <QPointer>
#include <QSyntaxHighlighter>

class RichPatternTextController;

class PatternHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    PatternHighlighter(QTextDocument* document, RichPatternTextController* controller);

protected:
    void highlightBlock(const QString& text) override;

private:
    void repaintRange(int from, int to);
    QPointer<RichPatternTextController> _controller;
};
