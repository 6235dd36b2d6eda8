/*
 * Pins down three text rules of the account forms: which strings pass as an e-mail address, how a
 * nickname is masked, and what is sent in place of a password. The functions are called directly
 * on strings, without a page, a server or stored settings, so the tests can run in any order. The
 * tables name the row in a failure and decode their texts as UTF-8, since some are Chinese or
 * emoji.
 */
#include "app/pages/function_setting/login/account_form_rules.h"

#include <gtest/gtest.h>

namespace {

// Nothing is trimmed, so one space or line break at either end refuses the address. The last label
// needs at least two letters: "example.cn" passes and "example.c" does not. An IPv4 address passes
// only in brackets and with four groups.
TEST(AccountFormRules, AddressRule)
{
    const struct {
        const char* what;
        const char* text;
        bool passes;
    } rows[] = {
        {"nominal", "writer@example.cn", true},
        {"nominal: capitals kept", "Writer.Name@Mail.Example.COM", true},
        {"nominal: hyphen and digits in labels", "a1@mail-2.example.org", true},
        {"nominal: quoted local part with a space", "\"john doe\"@example.com", true},
        {"nominal: bracketed IPv4 domain", "a@[192.168.0.1]", true},
        {"nominal: Chinese local part", "张三@example.cn", true},
        {"robustness: leading space", " writer@example.cn", false},
        {"robustness: trailing space", "writer@example.cn ", false},
        {"robustness: trailing line break", "writer@example.cn\n", false},
        {"robustness: last label of one letter", "writer@example.c", false},
        {"robustness: last label with a digit", "writer@example.c1", false},
        {"robustness: bare IPv4 domain", "a@192.168.0.1", false},
        {"robustness: bracketed address of three groups", "a@[192.168.0]", false},
        {"robustness: bracketed group of four digits", "a@[1921.168.0.1]", false},
        {"robustness: no at sign", "writer.example.cn", false},
        {"robustness: two at signs", "a@@example.cn", false},
        {"robustness: double dot in local part", "a..b@example.cn", false},
        {"robustness: leading dot", ".a@example.cn", false},
        {"robustness: space inside", "a b@example.cn", false},
        {"robustness: comma in local part", "a,b@example.cn", false},
        {"robustness: underscore in domain", "a@exa_mple.cn", false},
        {"robustness: empty quotes", "\"\"@example.cn", false},
        {"robustness: empty", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AccountFormRules::isEmailAddress(QString::fromUtf8(row.text)), row.passes) << row.text;
    }
}

// The first two characters of the local part stay and three asterisks follow, whatever the length:
// "writer" gives "wr***" and "a" gives "a***".
TEST(AccountFormRules, MaskedNicknameNeverCarriesTheAddress)
{
    const struct {
        const char* email;
        const char* nickname;
    } rows[] = {
        {"writer@example.cn", "wr***"},
        {"a@example.cn", "a***"},
        {"张三丰@example.cn", "张三***"},
        {"😀😁x@example.cn", "😀😁***"}, // two characters, not two UTF-16 units
        {"\"a@b\"@example.cn", "\"a***"},  // the last "@" ends the local part
        {"no-at-sign", "no***"},
        {"", "***"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.email);
        const QString nickname = AccountFormRules::maskedNickname(QString::fromUtf8(row.email));
        EXPECT_EQ(nickname, QString::fromUtf8(row.nickname));
        if (QString::fromUtf8(row.email).contains(QLatin1Char('@')))
            EXPECT_FALSE(nickname.contains(QLatin1Char('@')));
    }
}

// The Chinese password fixes the encoding, because plain digits have the same bytes in UTF-8 and
// Latin-1.
TEST(AccountFormRules, PasswordGoesOutAsLowerCaseHexMd5OfItsUtf8)
{
    EXPECT_EQ(AccountFormRules::passwordDigest(QStringLiteral("123456")), QStringLiteral("e14fcd72fc01736928c70c08a0328de5"));
    EXPECT_EQ(AccountFormRules::passwordDigest(QString::fromUtf8("密码")), QStringLiteral("a827ee2c010a61c2c42047626973e60a"));
}

} // namespace
