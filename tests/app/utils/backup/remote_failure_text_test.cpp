// Error texts of the remote stores lose user info, header values and tokens before a user sees them.
#include "app/utils/backup/remote_failure_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RemoteFailureText, CredentialsNeverReachTheUser)
{
    struct Row {
        const char* what;
        QString text;
        QString cleaned;
    };
    const Row rows[] = {
        {"user info of an address", u"无法连接 https://writer:s3cret@dav.example.com/dav/Pennova"_s,
         u"无法连接 https://dav.example.com/dav/Pennova"_s},
        {"a user without password", u"http://writer@host/x 401"_s, u"http://host/x 401"_s},
        {"a header line", u"请求失败\nAuthorization: Basic d3JpdGVyOnMzY3JldA==\n状态 401"_s,
         u"请求失败\nAuthorization: ***\n状态 401"_s},
        {"a bearer token in a sentence", u"sent Bearer eyJhbGciOi.abc-def with it"_s, u"sent Bearer *** with it"_s},
        {"a token in a query", u"GET /x?access_token=abc123&size=2 failed"_s, u"GET /x?access_token=***&size=2 failed"_s},
        {"a token in a JSON answer", u"{\"code\":\"x\",\"refresh_token\":\"r-9\"}"_s, u"{\"code\":\"x\",\"refresh_token\":\"***\"}"_s},
        {"plain text stays", u"备份文件中含有不安全的文件名，已拒绝导入"_s, u"备份文件中含有不安全的文件名，已拒绝导入"_s},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RemoteFailureText::clean(row.text), row.cleaned) << row.what;
}
