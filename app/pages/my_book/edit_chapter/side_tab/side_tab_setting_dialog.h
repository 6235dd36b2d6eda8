#pragma once
// Opens the side-bar customisation dialog over the window. Every change is stored at once through
// the store, then onChanged runs so the editor rebuilds both side bars.
#include <functional>

class QWidget;
class TabConfigStore;

void openSideTabSettingDialog(QWidget* parent, TabConfigStore& store, std::function<void()> onChanged);
