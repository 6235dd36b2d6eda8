#include "app/pages/home/app_lock/app_lock_setting.h"

void AppLockSetting::show(std::function<void()> changed)
{
    // The pads that take the code come next; until then the switch opens nothing and nothing
    // stored changes.
    (void)changed;
}
