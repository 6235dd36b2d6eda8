#pragma once
// The frame of the whole program: the module bar at the left (product header, one entry per open
// module, user card), the chosen module's page at the right, and, while a lock code must be
// entered, the lock overlay above everything.
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

struct AppContext;
class HomeController;
struct VnBottomTabBarItem;
class QStackedWidget;
class RvPageBuilderBase;
class VnLeftNavBar;
class QLabel;
class RvImage;
class VnSvgImage;

class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(AppContext& context, QWidget* parent = nullptr);
    ~HomePage() override;

    HomeController* controller() const;
    VnLeftNavBar* navBar() const { return _navBar; }
    // The module id whose page the content area shows.
    QString shownModule() const { return _shownModule; }
    QWidget* contentArea() const;
    QWidget* lockOverlay() const { return _lockOverlay; }
    QLabel* userNameLabel() const { return _userName; }
    QLabel* userNoLabel() const { return _userNo; }

    // One bar entry: the name at 14 and the SVG tinted by selection.
    static VnBottomTabBarItem getTabItem(const QString& name, const QString& icon, bool selected);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildView(HomeController& controller);
    void refresh(HomeController& controller);
    QWidget* header();
    // Sets again the theme's colours that widgets keep (the logo's tint, the user name's ink).
    void followTheme();
    QWidget* userCard();
    void showModule(const QString& id);
    void syncLockOverlay(HomeController& controller);

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    VnLeftNavBar* _navBar = nullptr;
    QStackedWidget* _content = nullptr;
    QHash<QString, QWidget*> _modulePages;
    QString _shownModule;
    QLabel* _userName = nullptr;
    QLabel* _userNo = nullptr;
    QPointer<RvImage> _avatar;
    VnSvgImage* _logo = nullptr;
    QString _avatarSource;
    QWidget* _avatarSlot = nullptr;
    QPointer<QWidget> _lockOverlay;
};
