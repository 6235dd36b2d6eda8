#pragma once
// One row of a details list: the title on the left and the value on the right (one line with an
// ellipsis, several lines, or an expandable text), with an optional suffix after the title, a
// trailing view, a right arrow and a divider under the row. The row takes its parent's width; a
// click anywhere on it runs onTap. Title and value are plain text.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class RvInkWell;

struct RvDetailsItemOptions {
    bool multiLine = false;
    std::optional<int> maxLines;
    bool expandable = false;
    bool showArrow = false;
    std::optional<QColor> arrowColor;            // none: 0xFF8C8C8C
    QWidget* titleSuffix = nullptr;
    QWidget* trailing = nullptr;
    Qt::Alignment crossAxisAlignment = Qt::AlignVCenter;
    std::optional<QColor> bgColor;               // none: the theme's card background, else white
    bool hideDivider = false;
    std::function<void()> onTap;
};

class RvDetailsItemView : public QWidget {
    Q_OBJECT
public:
    RvDetailsItemView(const QString& title, const QString& content, const RvDetailsItemOptions& options = {},
                      QWidget* parent = nullptr);

    RvInkWell* surface() const { return _surface; }
    QWidget* titleView() const { return _title; }
    QWidget* contentView() const { return _content; }
    QWidget* arrow() const { return _arrow; }
    // The height of a text in a font laid out without a width limit (one line unless it breaks).
    static int measureTextHeight(const QString& text, const QFont& font);

private:
    RvInkWell* _surface;
    QWidget* _title;
    QWidget* _content;
    QWidget* _arrow = nullptr;
};
