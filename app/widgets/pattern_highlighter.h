#pragma once
// Draws the merged regions of a RichPatternTextController in a text document, as extra formats of
// the blocks' layouts. Regions are found by the controller over the whole text; this only restyles
// the blocks a change touches, and only those whose formats really differ. Unlike a
// QSyntaxHighlighter it never forces a block's layout while restyling it: a block restyled during
// an edit is laid out once, with the edit.
#include <QObject>
#include <QPointer>

class QTextDocument;
class RichPatternTextController;

class PatternHighlighter : public QObject {
    Q_OBJECT
public:
    PatternHighlighter(QTextDocument* document, RichPatternTextController* controller);
    ~PatternHighlighter() override;

    // Restyles the blocks that hold any offset of [from, to].
    void restyle(int from, int to);

private:
    QPointer<QTextDocument> _document;
    QPointer<RichPatternTextController> _controller;
};
