#pragma once
// What the request facade shows the user: the window's loading overlay and toasts. The program
// uses the widget library's overlay and toasts; tests put a recorder in their place to see
// exactly when the overlay was shown and hidden.
#include <QString>

class ApiFeedback {
public:
    virtual ~ApiFeedback() = default;

    virtual void showLoading(const QString& msg) = 0;
    virtual void closeLoading() = 0;
    // The common toast at the top of the window.
    virtual void showToast(const QString& msg) = 0;
    // The failure toast at the bottom of the window.
    virtual void showErrorToast(const QString& msg) = 0;

    // The process-wide one: the widget library's, unless an Override is alive.
    static ApiFeedback& instance();

    class Override {
    public:
        explicit Override(ApiFeedback& feedback);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        ApiFeedback* _previous;
    };

private:
    static ApiFeedback*& current();
};
