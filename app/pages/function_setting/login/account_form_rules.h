#pragma once
// The checks and conversions the account forms apply to what the user typed, before anything goes
// to the server: the e-mail address rule of the login and code requests, the password as the
// protocol sends it, and the nickname a new account is registered under.
#include <QString>

class AccountFormRules {
public:
    // The whole text, case-sensitive, is local part "@" domain. The local part is dot-joined runs
    // without <>()[]\.,;:@" and white space, or any text in double quotes; the domain is a
    // bracketed IPv4 address or labels of letters, digits and hyphens each followed by a dot,
    // ending in at least two letters. Surrounding spaces fail.
    static bool isEmailAddress(const QString& text);

    // What the server receives instead of the typed password: its lower-case hex MD5 (the
    // protocol's choice, not a protection). Never logged or kept.
    static QString passwordDigest(const QString& password);

    // The nickname a new account starts with: the first two characters of the address's local part
    // followed by "***". Public rankings show nicknames, so the address itself is never sent as one.
    static QString maskedNickname(const QString& email);
};
