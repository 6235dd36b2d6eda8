/*
 * Derives one group name from the controller's runtime class and uses it both to file cancel
 * tokens and to close that group in onClose(), so the two must keep agreeing on tag().
 */
#include "lumenkit/page/rv_page_controller.h"

#include "lumenkit/config/rv_loading_hook.h"
#include "lumenkit/network/cancel_token_group.h"
#include "lumenkit/network/http.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

QString RvPageController::tag() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw type name if demangling fails.
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

platform::http::CancelTokenPtr RvPageController::createCancelToken() const
{
    return CancelTokenEx::get(tag());
}

void RvPageController::onClose()
{
    RvLoadingHook::dismiss();
    Http::closeByGroup(tag());
}
