#pragma once
// The library's tab strip under the styled bar: tabs in a row (equal shares of the width, or
// their natural widths in a strip that the wheel and the mouse scroll), an underline under the
// selected tab that slides with the controller's animation value, label colours that cross-fade
// with it, a click that animates the controller to the tab, and a right-button release that
// only reports the tab (`onTabSecondaryTap`). A scrolling strip keeps the selected tab centred.
#include "lumenkit/widgets/tab/tab_controller.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVariantAnimation;

enum class TabBarIndicatorSize { tab, label };

struct TabSecondaryTapDetails {
    QPointF globalPosition;
    QPointF localPosition;
};

struct TabBarOptions {
    QList<QWidget*> tabs;
    TabController* controller = nullptr;
    bool isScrollable = false;
    double indicatorWeight = 2;
    QColor indicatorColor = QColor(0xFF3A559B);
    double indicatorThickness = 3; // the underline's own thickness
    TabBarIndicatorSize indicatorSize = TabBarIndicatorSize::tab;
    QColor labelColor = QColor(0xFF3A559B);
    std::optional<QColor> unselectedLabelColor; // none: the selected colour at alpha 0xB2
    int labelPixelSize = 14;
    std::optional<QMargins> labelPadding; // none: 16 left and right
    std::function<void(int index, const TabSecondaryTapDetails& details)> onTabSecondaryTap;
};

class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 46;
    static constexpr int kScrollDurationMs = 300;
    // How far in from a scrolling strip's edge a label cut by it fades out.
    static constexpr int kEdgeFadeWidth = 24;

    explicit TabBar(const TabBarOptions& options, QWidget* parent = nullptr);

    const TabBarOptions& options() const { return _options; }
    TabController* controller() const { return _controller; }
    // Left edge of each tab and the right edge of the last, in strip coordinates, from the last layout.
    const QList<double>& tabEdges() const { return _edges; }
    // The underline's rectangle in strip coordinates for the controller's present value.
    QRectF indicatorRect() const;
    // The label colour a tab shows now.
    QColor labelColorOf(int tab) const;
    // The strip that holds the tabs (scrolled inside the bar when scrollable).
    QWidget* strip() const { return _strip; }
    int scrollOffset() const;
    int maxScrollOffset() const;

    QSize sizeHint() const override;

    // What a click and a right-button release on a tab do.
    void handleTap(int index);
    void handleRightTap(int index, const TabSecondaryTapDetails& details);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TabStrip;
    void layoutStrip();
    void paintIndicator(QPainter& painter);
    void onControllerChanged();
    void onAnimationTicked();
    void refreshLabelColors();
    void scrollTo(double offset, bool animate);
    void updateEdgeFade();
    QColor unselectedColor() const;

    TabBarOptions _options;
    QPointer<TabController> _controller;
    QWidget* _strip = nullptr;
    QScrollArea* _scroll = nullptr;
    QVariantAnimation* _scrollAnimation = nullptr;
    QGraphicsOpacityEffect* _edgeFade = nullptr;
    QList<QWidget*> _cells;
    QList<double> _edges;
    int _currentIndex = 0;
    bool _scrolledInitially = false;
};
