#pragma once
// The settings tab's "应用锁" switch. With no lock code stored it opens the dialog that sets one:
// the kind ("手势密码" / "数字密码", stored at each switch) above the pad that takes the code twice.
// With a code stored it opens the pad of the stored kind, which takes the code once and then
// removes the lock ("应用锁已关闭"). The tab shows the switch on while WriteSpUtil::getAppLockPwd()
// is not empty.
#include <functional>

class AppLockSetting {
public:
    // Opens the dialog over the window. `changed` runs once the stored lock was set or removed,
    // so the tab rebuilds its switch and the auto-lock row; a dialog closed without a code
    // changes nothing (a kind chosen meanwhile stays stored).
    static void show(std::function<void()> changed);
};
