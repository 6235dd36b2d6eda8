#pragma once
// What every way of signing in does with the server's profile once it answered with success: the
// values are stored one after the other in a fixed order, and the views that show the user are
// asked to read them again. Signing in means nothing more: there is no token.
#include "app/pages/function_setting/login/entity/wx_auth_login_entity.h"
#include "platform/core/result.h"

#include <QString>
#include <optional>

class AppSettings;

class SignInCompletion {
public:
    // The stored login styles of this program's own ways in.
    static constexpr qint64 kEmailStyle = 0;
    static constexpr qint64 kQrStyle = 5;

    // Stores the profile (an absent record or field stores its default: empty text, Tarro level 1,
    // register date 0). An e-mail sign-in (`email` given) also empties the open id, removes the
    // union id and keeps the address as typed for the next login; a QR sign-in leaves those alone.
    // The Tarro level goes through the settings, which every reader of the level watches, so
    // they show the signed-in user's level at once.
    // Every value is written even after one failed; the first failure is returned.
    static platform::Status store(AppSettings& settings, const std::optional<WxAuthLoginEntity>& profile,
                                  qint64 loginStyle, const std::optional<QString>& email);

    // The home page's user card (and any other registered view of the user) reads the account again.
    static void refreshUserViews();
};
