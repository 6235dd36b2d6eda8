#include "app/network/api_feedback.h"

#include <QDebug>

namespace api_feedback {

// TEMPORARY until the library's overlay and toasts land.
class LibraryFeedback : public ApiFeedback {
public:
    void showLoading(const QString& msg) override { qDebug() << "loading" << msg; }
    void closeLoading() override {}
    void showToast(const QString& msg) override { qDebug() << "toast" << msg; }
    void showErrorToast(const QString& msg) override { qDebug() << "toast" << msg; }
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
