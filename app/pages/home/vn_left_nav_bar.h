#pragma once
// The home page's module bar: 200 wide, the header at the top, the entries in a scrolling column
// between, the footer at the bottom. An entry is highlighted (accent colour at 20 %, icon and text
// in the accent colour) when its position is the current index; a click reports its position and a
// right click offers the module manager.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class RvInkWell;

// One entry handed to the bar: a title and an icon widget. The bar owns both once given.
struct VnBottomTabBarItem {
    QWidget* title = nullptr;
    QWidget* icon = nullptr;
};

class VnLeftNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static inline const QString kManageModules = QStringLiteral("管理功能模块");

    VnLeftNavBar(QWidget* header, QWidget* footer, QWidget* parent = nullptr);

    // Replaces the entries.
    void setItems(const QList<VnBottomTabBarItem>& items, int currentIndex, std::function<void(int)> onTap);
    int count() const { return int(_entries.size()); }
    RvInkWell* entryAt(int index) const;
    int currentIndex() const { return _currentIndex; }
    // The texts of an entry's right-click menu.
    static QStringList secondaryMenu() { return {kManageModules}; }
    // What the right-click menu's item does: opens the module manager.
    static void onSecondaryMenuChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSecondaryMenu(QWidget* entry, QPointF local);

    QVBoxLayout* _entriesLayout;
    QList<RvInkWell*> _entries;
    int _currentIndex = 0;
};
