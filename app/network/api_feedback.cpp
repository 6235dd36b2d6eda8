#include "app/network/api_feedback.h"

#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

namespace api_feedback {

// The window's loading overlay and toasts of the widget library.
class LibraryFeedback : public ApiFeedback {
public:
    void showLoading(const QString& msg) override { RvDialog::showLoading(msg); }
    void closeLoading() override { RvDialog::closeLoading(); }
    void showToast(const QString& msg) override { RvToast::showNormal(msg, RvToastGravity::top); }
    void showErrorToast(const QString& msg) override { RvToast::showError(msg); }
};

} // namespace api_feedback

ApiFeedback*& ApiFeedback::current()
{
    static ApiFeedback* feedback = nullptr;
    return feedback;
}

ApiFeedback& ApiFeedback::instance()
{
    if (ApiFeedback* feedback = current())
        return *feedback;
    static api_feedback::LibraryFeedback library;
    return library;
}

ApiFeedback::Override::Override(ApiFeedback& feedback) : _previous(current())
{
    current() = &feedback;
}

ApiFeedback::Override::~Override()
{
    current() = _previous;
}
