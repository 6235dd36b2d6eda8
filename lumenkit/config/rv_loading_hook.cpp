/*
 * Holds one process-wide dismissal function; installing another replaces it, and while it is empty
 * dismissing does nothing.
 */
#include "lumenkit/config/rv_loading_hook.h"

namespace rv_loading_hook_detail {
RvLoadingHook::Dismiss& slot()
{
    static RvLoadingHook::Dismiss d;
    return d;
}
} // namespace rv_loading_hook_detail

void RvLoadingHook::setDismiss(Dismiss dismiss)
{
    rv_loading_hook_detail::slot() = std::move(dismiss);
}

void RvLoadingHook::dismiss()
{
    if (auto& d = rv_loading_hook_detail::slot())
        d();
}
