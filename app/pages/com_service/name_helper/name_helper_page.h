#pragma once
// The name generator "取名助手": a tab per kind of name over its page. As the route "/NameHelper"
// it has its own head bar with a back button; `showNameHelperDialog` shows it without one in a
// dialog nearly as large as the window.
#include "lumenkit/page/rv_page_controller.h"
#include "lumenkit/widgets/tab/tab_data_entity.h"

#include <QWidget>

struct NameHelperState {
    QList<TabDataEntity> tabs;
};

class NameHelperController : public RvPageController {
    Q_OBJECT
public:
    explicit NameHelperController(QObject* parent = nullptr);
    NameHelperState state;
};

class RvPageBuilderBase;
class RvTabBarPageView;

class NameHelperPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("取名助手");

    explicit NameHelperPage(bool inDialog, QWidget* parent = nullptr);

    RvTabBarPageView* tabs() const { return _tabs; }

private:
    QWidget* buildView(NameHelperController& controller);

    bool _inDialog;
    RvPageBuilderBase* _builder = nullptr;
    RvTabBarPageView* _tabs = nullptr;
};

// The generator in a dialog nearly as large as the window, kept nameHelperDialogInset() inside each
// of its edges, with a close mark in its corner.
void showNameHelperDialog();
double nameHelperDialogInset();
