#pragma once
// The request feedback of the program: the widget library's loading overlay and toasts in the
// window. The program installs it as it starts (ApiFeedback::Override).
#include "app/network/api_feedback.h"

class LibraryApiFeedback : public ApiFeedback {
public:
    void showLoading(const QString& msg) override;
    void closeLoading() override;
    void showToast(const QString& msg) override;
    void showErrorToast(const QString& msg) override;
};
