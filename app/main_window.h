#pragma once
// The program's one window: frameless (the program draws its own title strip), with the page
// navigator as its content.
#include <QWidget>

namespace platform::state {
class Navigator;
class RouteTable;
}

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 400;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    platform::state::Navigator* navigator() const { return _navigator; }

private:
    platform::state::Navigator* _navigator = nullptr;
};
