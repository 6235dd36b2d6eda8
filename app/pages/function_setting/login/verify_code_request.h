#pragma once
// The verification-code request of the registration and reset pages: the address is checked
// ("请输入邮箱", "邮箱格式不正确") before the request leaves, and the server's message is shown on
// success while the asking page is open. Callers ask for the consent first where the page needs it.
#include <QString>

class AccountPageController;

class VerifyCodeRequest {
public:
    static void send(const QString& email, AccountPageController& controller);
};
