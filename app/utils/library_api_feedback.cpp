/*
 * Passes each feedback call straight to the widget library's static dialog and toast functions,
 * keeping no state; only the plain toast names a position.
 */
#include "app/utils/library_api_feedback.h"

#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

void LibraryApiFeedback::showLoading(const QString& msg)
{
    RvDialog::showLoading(msg);
}

void LibraryApiFeedback::closeLoading()
{
    RvDialog::closeLoading();
}

void LibraryApiFeedback::showToast(const QString& msg)
{
    RvToast::showNormal(msg, RvToastGravity::top);
}

void LibraryApiFeedback::showErrorToast(const QString& msg)
{
    RvToast::showError(msg);
}
