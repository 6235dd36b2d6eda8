#pragma once
// Pull-to-refresh around a scrolling list, for a desktop: while the list stands at its top, turning
// the wheel further up or dragging the list down with the left button past a threshold asks for a
// refresh, and so does F5. A strip above the list shows "下拉刷新" while the pull grows, "释放立即刷新"
// once it is past the threshold and "正在刷新..." until the owner ends the refresh. One refresh at
// a time: pulls during a refresh are ignored.
#include <QWidget>
#include <functional>

class QAbstractScrollArea;
class QLabel;

class RvPullRefresh : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWheelThreshold = 240; // two notches of a common wheel
    static constexpr int kDragThreshold = 80;   // logical pixels
    static inline const QString kPullText = QStringLiteral("下拉刷新");
    static inline const QString kReleaseText = QStringLiteral("释放立即刷新");
    static inline const QString kRefreshingText = QStringLiteral("正在刷新...");

    // Takes the list as its child, below the strip.
    explicit RvPullRefresh(QAbstractScrollArea* list, QWidget* parent = nullptr);

    void setOnRefresh(std::function<void()> onRefresh) { _onRefresh = std::move(onRefresh); }
    // Shows the strip and runs the refresh callback (a page's first load, or a pull).
    void beginRefresh();
    // Hides the strip; the next pull may refresh again.
    void finishRefresh();
    bool isRefreshing() const { return _refreshing; }
    QLabel* indicator() const { return _indicator; }
    QAbstractScrollArea* list() const { return _list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop() const;
    void showPull(int distance, int threshold);
    void resetPull();

    QAbstractScrollArea* _list;
    QLabel* _indicator;
    std::function<void()> _onRefresh;
    bool _refreshing = false;
    int _wheel = 0;
    bool _dragging = false;
    int _dragStartY = 0;
    int _dragDistance = 0;
};
