#include "platform/http/cancel_token.h"

namespace platform::http {

void CancelToken::cancel(const QString& reason)
{
    if (_cancelled)
        return;
    _cancelled = true;
    _reason = reason;
    Q_EMIT cancelled(reason);
}

} // namespace platform::http
