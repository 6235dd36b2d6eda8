#pragma once
// The recycle bin "废纸篓" (route "/RecycleBin"): everything the user moved to the bin in six tabs
// (章节, 大纲, 卡片, 时间轴, 角色关系图, 思维导图), one search over all of them from the head bar,
// and the "more" menu that empties the bin by kind or as a whole. Each tab is a RecycleBinTab that
// receives the controller's search text and refresh stamp; a tab off screen loads when next shown.
#include <QList>
#include <QWidget>

class RecycleBinController;
class RecycleBinTab;
class RvPageBuilderBase;
class RvTabBarPageView;

class RecycleBinPage : public QWidget {
    Q_OBJECT
public:
    // The tab strip scrolls sideways at this width and below.
    static constexpr int kScrollableUpTo = 700;

    // No controller: one for the current route's "fromEdit".
    explicit RecycleBinPage(RecycleBinController* controller = nullptr, QWidget* parent = nullptr);
    ~RecycleBinPage() override;

    RecycleBinController* controller() const;
    RvTabBarPageView* tabs() const { return _tabs; }
    const QList<RecycleBinTab*>& lists() const { return _lists; }
    QWidget* headBar() const { return _head; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildView(RecycleBinController& controller);
    void rebuildHead(RecycleBinController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QWidget* _headSlot = nullptr;
    QWidget* _head = nullptr;
    RvTabBarPageView* _tabs = nullptr;
    QList<RecycleBinTab*> _lists;
    int _shownMode = -1;
};
