#pragma once
// The application's own window title bar: the window strip (as high as the theme's title-bar
// height; a strip widget at its left, the window buttons at its right, dragging it moves the
// window) above a 40-high row of a leading button group, a title and a scrolling row of actions.
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class RvWindowCaption;
class QScrollArea;
class VnHeadButton;

struct VnAppBarOptions {
    VnHeadButton* leading = nullptr;
    VnHeadButton* second = nullptr;          // 14 right of the leading button
    QWidget* title = nullptr;
    std::optional<QList<QWidget*>> actions;  // none: no actions area
    std::optional<QColor> backgroundColor;   // none: the theme's primary colour
    std::optional<QColor> stripColor;        // none: transparent
    std::optional<QColor> stripOverlayColor;
    std::optional<QColor> windowButtonTint;
    QColor iconColor = Qt::white;
    bool hideWindowButtons = false;
    QWidget* stripWidget = nullptr;
    bool actionsReversed = false;            // the actions area scrolls from its right end
};

class VnAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 40;
    static constexpr int kGap = 14;

    explicit VnAppBar(const VnAppBarOptions& options, QWidget* parent = nullptr);

    // Unbounded width by 40 plus the theme's title-bar height.
    QSize sizeHint() const override;

    RvWindowCaption* strip() const { return _strip; }
    QWidget* leadingGroup() const { return _leading; }
    QScrollArea* actionsArea() const { return _actions; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> _background;
    RvWindowCaption* _strip = nullptr;
    QWidget* _leading = nullptr;
    QScrollArea* _actions = nullptr;
    bool _actionsReversed = false;
};
