/*
 * Shows a server envelope's failure as a toast; a missing code counts as failure.
 */
#include "app/network/api.h"

#include "app/network/api_feedback.h"

void Api::showErrorFor(const std::optional<QString>& code, const std::optional<QString>& msg)
{
    if (code && *code == QLatin1String("1"))
        return;
    ApiFeedback::instance().showToast(msg.value_or(network::Http::unreadableMsg()));
}
