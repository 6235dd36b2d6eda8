/*
 * Checks an address by one regular expression, hashes a password and shortens an address to a
 * nickname. The functions are independent and keep no state beyond the compiled pattern.
 */
#include "app/pages/function_setting/login/account_form_rules.h"

#include "lumenkit/utils/str_util.h"

#include <QRegularExpression>

bool AccountFormRules::isEmailAddress(const QString& text)
{
    // \z, unlike $, also refuses a trailing line break.
    static const QRegularExpression rule(
        QStringLiteral(R"re(\A(([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@)re"
                       R"re(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))\z)re"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::DotMatchesEverythingOption);
    return rule.match(text).hasMatch();
}

QString AccountFormRules::passwordDigest(const QString& password) { return StrUtil::md5Crypto(password); }

QString AccountFormRules::maskedNickname(const QString& email)
{
    const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
    const QString local = at < 0 ? email : email.left(at);
    // Two characters, not two UTF-16 units: a character outside the BMP is never cut in half.
    QString head;
    int taken = 0;
    for (qsizetype i = 0; i < local.size() && taken < 2; ++taken) {
        const qsizetype width = local.at(i).isHighSurrogate() && i + 1 < local.size() ? 2 : 1;
        head += local.mid(i, width);
        i += width;
    }
    return head + QStringLiteral("***");
}
