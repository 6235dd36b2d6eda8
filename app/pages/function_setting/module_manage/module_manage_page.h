#pragma once
// The module manager: every module in the user's order, each with its switch (all but the
// settings module) and a drag handle to reorder it.
#include <QWidget>

class ModuleManageController;
class RvDragListView;
class RvPageBuilderBase;
class VnSwitchButton;

class ModuleManagePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("模块可以自由开关，按住右侧图标拖拽即可排序");

    explicit ModuleManagePage(QWidget* parent = nullptr);

    ModuleManageController* controller() const;
    RvDragListView* list() const { return _list; }
    // The switch of the row at index; null for the settings module.
    VnSwitchButton* switchAt(int index) const;

private:
    QWidget* buildView(ModuleManageController& controller);
    QWidget* buildRow(ModuleManageController& controller, int index);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QWidget* _listSlot = nullptr;
    RvDragListView* _list = nullptr;
    QList<VnSwitchButton*> _switches;
};
