#pragma once
// The page frame of nearly every screen: an optional head bar above the body, an optional floating
// button at the bottom right, an optional end drawer that slides in from the right edge, and the
// page background (the theme's page background unless a colour is given, read at every paint so a
// theme change shows at once).
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

// The dimmed layer behind an open end drawer.
class VnScaffoldBarrier : public QWidget {
    Q_OBJECT
public:
    VnScaffoldBarrier(std::function<void()> onTap, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
};

struct VnScaffoldOptions {
    QWidget* headBar = nullptr;
    QWidget* body = nullptr;
    QWidget* floatingButton = nullptr;
    QWidget* endDrawer = nullptr;
    std::optional<QColor> backgroundColor;
};

class VnScaffold : public QWidget {
    Q_OBJECT
public:
    explicit VnScaffold(const VnScaffoldOptions& options, QWidget* parent = nullptr);

    QWidget* headBar() const { return _headBar; }
    QWidget* body() const { return _body; }
    QWidget* floatingButton() const { return _floating; }
    QWidget* endDrawer() const { return _endDrawer; }

    // The colour the page is painted with now.
    QColor backgroundColor() const;

    void openEndDrawer();
    void closeEndDrawer();
    bool isEndDrawerOpen() const { return _drawerOpen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOverlays();

    QPointer<QWidget> _headBar;
    QPointer<QWidget> _body;
    QPointer<QWidget> _floating;
    QPointer<QWidget> _endDrawer;
    std::optional<QColor> _background;
    QPointer<VnScaffoldBarrier> _barrier;
    bool _drawerOpen = false;
};
