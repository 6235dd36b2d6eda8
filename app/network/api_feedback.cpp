/*
 * Keeps one program-wide pointer to the installed feedback and falls back to a silent object, so
 * callers of instance() need no null check.
 */
#include "app/network/api_feedback.h"

namespace api_feedback {

// Shows nothing: what requests report before the program installs its feedback.
class QuietFeedback : public ApiFeedback {
public:
    void showLoading(const QString&) override {}
    void closeLoading() override {}
    void showToast(const QString&) override {}
    void showErrorToast(const QString&) override {}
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
    static api_feedback::QuietFeedback quiet;
    return quiet;
}

ApiFeedback::Override::Override(ApiFeedback& feedback) : _previous(current())
{
    current() = &feedback;
}

ApiFeedback::Override::~Override()
{
    // Puts back the pointer saved at construction, so nested overrides must end in reverse order.
    current() = _previous;
}
