#pragma once
// One entry of a vertical time line: a small hollow dot at the left, a line above it and one below
// it that join the neighbouring entries, and the entry's content to the right. Entries stacked
// without gaps form one continuous line.
#include <QWidget>

class RvStepLine : public QWidget {
    Q_OBJECT
public:
    RvStepLine(QWidget* child, bool showTopLine, bool showBottomLine, QWidget* parent = nullptr);

    bool showsTopLine() const { return _top; }
    bool showsBottomLine() const { return _bottom; }
    // Whether the bottom line is drawn at this height (only below 30).
    static bool drawsBottomLine(bool showBottomLine, double height) { return showBottomLine && height > 30; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _top;
    bool _bottom;
};
