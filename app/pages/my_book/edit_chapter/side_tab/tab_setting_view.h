#pragma once
// The body of the side-bar customisation dialog "自定义边栏": the left and right lists side by
// side, each with its add button, its rows (remove cross, drag handle to reorder within the
// column) and 80 px of room below the last row, and "重置为默认" under both. Each action goes
// to TabSettingViewState, which stores it and tells the editor; the view then shows the lists
// again, keeping nothing of its own.
#include "app/pages/my_book/edit_chapter/side_tab/tab_setting_view_state.h"

#include <QWidget>

class RvDragListView;
class RvInkWell;

class TabSettingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 600;
    static constexpr int kMaxHeight = 400;

    TabSettingView(TabConfigStore& store, std::function<void()> onChanged, QWidget* parent = nullptr);

    TabSettingViewState& state() { return _state; }
    // What the view shows now (tests and screenshots).
    RvDragListView* list(bool isLeft) const { return isLeft ? _leftList : _rightList; }
    RvInkWell* addButton(bool isLeft) const { return isLeft ? _leftAdd : _rightAdd; }
    // The remove cross of a row of a column.
    RvInkWell* removeButton(bool isLeft, int index) const;
    RvInkWell* resetButton() const { return _reset; }

    // The actions, as the buttons run them.
    void showAddDialog(bool isLeft);
    void removeTab(bool isLeft, int index);
    void moveTab(bool isLeft, int from, int to);
    void confirmReset();

private:
    void rebuild();
    QWidget* buildSide(bool isLeft);
    void after(const std::optional<QString>& toast);

    TabSettingViewState _state;
    QWidget* _body = nullptr;
    RvDragListView* _leftList = nullptr;
    RvDragListView* _rightList = nullptr;
    RvInkWell* _leftAdd = nullptr;
    RvInkWell* _rightAdd = nullptr;
    RvInkWell* _reset = nullptr;
};
