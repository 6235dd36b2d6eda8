#pragma once
// What the chapter editor paints behind its text: ruled lines (solid or dashed), the attention
// mask that dims every line but the current paragraph, and the rounded boxes of search or
// sensitive-word matches. GridPainter holds the rows, dashes and mask arithmetic and paints only
// the rows and boxes that the exposed rectangle holds, so a repaint of a long chapter's visible
// part costs what that part holds.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

struct RoundedRect {
    QRectF rect;
    double radius = 0;
};

// The box of one text match: a match that wraps onto the next line has a second rectangle.
struct WordRect {
    RoundedRect first;
    std::optional<RoundedRect> second;
};

struct GridLineOptions {
    // Distance between ruled lines; 0 turns the whole painting off.
    double lineHeight = 0;
    double contentHeight = 0;
    // The ruled height is at least the window's logical height.
    bool atLeastWindowHigh = false;
    std::optional<QColor> lineColor; // none: grey 0xFF9E9E9E
    double lineOpacity = 1;
    bool drawLines = false;
    int lineStyle = 0; // 0 solid, any other value dashed
    bool attentionMask = false;
    int firstCurrentLine = 1; // 1-based
    int lastCurrentLine = 1;
    QList<WordRect> matches;
    int currentMatch = -1;
};

class GridPainter {
public:
    static constexpr double kDashLength = 6;
    static constexpr double kDashStep = 12;
    static const QColor kMaskColor;
    static const QColor kCurrentMatchColor;
    static const QColor kMatchColor;

    // (height / lineHeight cut to a whole number) + 1.
    static int lineCount(double height, double lineHeight);
    // Starts of the dashes of one line `width` wide; the last dash may run up to 6 past it.
    static QList<double> dashStarts(double width);
    // Whether row `row` (0-based) is dimmed: all rows but those of lines first … last (1-based).
    static bool isMasked(int row, int firstCurrentLine, int lastCurrentLine);

    // The areas to paint again when `before` gives way to `after`: the match boxes that moved,
    // came, went or changed colour. None when anything else painted changed (everything then).
    static std::optional<QList<QRectF>> changedMatchAreas(const GridLineOptions& before, const GridLineOptions& after);

    GridPainter(const GridLineOptions& options, int lineCount);

    // Paints into an area `width` wide, only what lies in `exposed`.
    void paint(QPainter& painter, double width, const QRectF& exposed) const;

private:
    const GridLineOptions& _options;
    int _lineCount;
    QColor _paintColor;
};

class GridLineBox : public QWidget {
    Q_OBJECT
public:
    // Takes `child`, drawn over the painting. `windowHeight` none: the screen-scaling service's
    // logical height, or the window's when it is not configured.
    GridLineBox(QWidget* child, GridLineOptions options = {}, std::function<double()> windowHeight = {},
                QWidget* parent = nullptr);

    void setOptions(GridLineOptions options);
    const GridLineOptions& options() const { return _options; }
    // Whether anything is painted behind the child.
    bool paints() const;
    int lineCount() const;
    QWidget* child() const { return _child; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridLineOptions _options;
    std::function<double()> _windowHeight;
    QWidget* _child;
};
