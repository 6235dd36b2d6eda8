#pragma once
// The user info page: the stored profile read afresh at every build, the nickname change, copying
// the user id, signing out and deleting the account. Signing out and a deletion remove the profile
// and make the writing-room connection follow; server answers count only while the page is open.
#include "app/pages/function_setting/login/account_page_controller.h"

#include <QList>
#include <QString>

struct UserInfoState {};

// One row of the profile card.
struct UserInfoRow {
    enum class Kind { nickname, userId, changePassword, loginEmail, loginStyle, userNo, registerDate, unregister };
    Kind kind;
    QString title;
    QString value;
};

class UserInfoController : public AccountPageController {
    Q_OBJECT
public:
    using AccountPageController::AccountPageController;

    static inline const QString kWhyTitle = QStringLiteral("常见问题");

    UserInfoState state;

    // "邮箱", "QQ", "苹果", "华为", else "扫码".
    static QString loginStyleText(qint64 style);
    // The rows as the stored account gives them now (the e-mail rows only for an e-mail login).
    static QList<UserInfoRow> rows();

    void showWhy();
    void copyUserId();
    void modifyNickname();
    void exitLogin();
    void unRegister();

private:
    // Removes the profile; false (with a toast) when the preferences could not be written.
    bool signOut();
};
