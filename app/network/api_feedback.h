#pragma once
// What the request facade asks the screens to show: the window's loading overlay and toasts. The
// network layer only reports through this interface; the program installs the widget library's
// overlay and toasts (LibraryApiFeedback) as it starts, and tests install a recorder to see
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

    // The installed one (the innermost Override alive); while none is, requests show nothing.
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
