/*
 * Checks how server records are read from JSON and written back to it. Small literals pass through
 * two helpers into the fromJson and fromJsonList readers, and some records are written and then
 * read again. Single fields are read leniently: a number and its text both serve, and a value that
 * cannot be read leaves the optional empty. Lists and the Base64 name of a cloud word are strict
 * and fail as a whole. The tests share no state and need no server.
 */
#include "app/network/entity/banner_notice_entity.h"
#include "app/network/entity/get_dic_by_type_entity.h"
#include "app/network/entity/get_tarro_ranking_entity.h"
#include "app/pages/com_service/name_helper/entity/check_update_result.h"
#include "app/pages/com_service/name_helper/entity/tarro_level_result.h"
#include "app/pages/function_setting/login/entity/email_login_entity.h"
#include "app/pages/my_book/edit_chapter/entity/min_gan_word_writer_entity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject objectOf(const char* json)
{
    // Text that does not parse gives an empty object here, so a typo in a literal looks like a
    // record with all its fields absent.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonValue valueOf(const char* json)
{
    // The value is wrapped in a list and taken out again, so that a bare text can be passed as
    // well as an object or a list.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

TEST(ServerRecordsTest, LoginAnswerIsReadLeniently)
{
    // The expected values are optionals so that a row can tell a field that is none from one that
    // is zero.
    struct Case {
        const char* name;
        const char* json;
        std::optional<QString> userId;
        std::optional<qint64> tarroAge;
        // 1700000000000 does not fit in 32 bits, so the nominal rows also show that the field is
        // read in full width.
        std::optional<qint64> registerDate;
    };
    // Each reading turns on the type of the field, not of the JSON value: 42 becomes the text "42"
    // for the id, while "5" becomes the number 5 for the age. The fraction 2.9 reads as 2, where
    // rounding would give 3.
    const Case cases[] = {
        {"nominal", R"({"userId":"u1","tarroAge":3,"registerDate":1700000000000})", QStringLiteral("u1"), 3, 1700000000000},
        {"numbers as text, id as number", R"({"userId":42,"tarroAge":"5","registerDate":"1700000000000"})",
         QStringLiteral("42"), 5, 1700000000000},
        {"fraction cut", R"({"tarroAge":2.9})", std::nullopt, 2, std::nullopt},
        {"unreadable values become none", R"({"userId":[1],"tarroAge":"abc","registerDate":{}})", std::nullopt,
         std::nullopt, std::nullopt},
        {"all absent", R"({})", std::nullopt, std::nullopt, std::nullopt},
        {"nulls", R"({"userId":null,"tarroAge":null})", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto e = WxAuthLoginEntity::fromJson(objectOf(c.json));
        EXPECT_EQ(e.userId, c.userId) << c.name;
        EXPECT_EQ(e.tarroAge, c.tarroAge) << c.name;
        EXPECT_EQ(e.registerDate, c.registerDate) << c.name;
    }
}

TEST(ServerRecordsTest, RegistrationAnswerHasTheLoginForm)
{
    const auto e = EmailLoginEntity::fromJson(
        objectOf(R"({"userId":"u9","avatar":"a.png","userNo":"10086","nickname":"笔名","tarroAge":"1"})"));
    EXPECT_EQ(e.userId, QStringLiteral("u9"));
    EXPECT_EQ(e.avatar, QStringLiteral("a.png"));
    // The number stays a text although it is all digits, while the age sent as "1" below becomes
    // an integer.
    EXPECT_EQ(e.userNo, QStringLiteral("10086"));
    EXPECT_EQ(e.nickname, QStringLiteral("笔名"));
    EXPECT_EQ(e.tarroAge, 1);
    EXPECT_EQ(e.registerDate, std::nullopt);
}

TEST(ServerRecordsTest, DictionaryRowWithNumbersReadsTheirDecimalTexts)
{
    const auto e = GetDicByTypeEntity::fromJson(
        objectOf(R"({"id":17,"dicType":"writerQQGroupIOS","dicName":"群1","dicNote":123456789,"dicNote2":1.5,"dicNote3":true})"));
    EXPECT_EQ(e.id, QStringLiteral("17"));
    // The digits must come out in full: a default conversion from double keeps six significant
    // digits and would give an exponent form.
    EXPECT_EQ(e.dicNote, QStringLiteral("123456789"));
    EXPECT_EQ(e.dicNote2, QStringLiteral("1.5"));
    EXPECT_EQ(e.dicNote3, QStringLiteral("true"));
    EXPECT_EQ(e.dicNote4, std::nullopt);
    EXPECT_FALSE(e.isDownloaded);
    EXPECT_FALSE(e.toJson().contains(QStringLiteral("isDownloaded"))) << "a local flag, not part of the JSON form";
}

TEST(ServerRecordsTest, UpdateCheckFlagsAndWriter)
{
    const auto e = CheckUpdateResult::fromJson(objectOf(
        R"({"versionCode":"120","versionName":"1.2.0","downloadUrlWin32":"https://x/setup.exe","needAuto":1,"forceUpdate":"0"})"));
    EXPECT_EQ(e.versionCode, 120);
    EXPECT_EQ(e.versionName, QStringLiteral("1.2.0"));
    EXPECT_EQ(e.needAuto, true);
    // The text "0" has to count as false; a check for non-empty text would make it true.
    EXPECT_EQ(e.forceUpdate, false);
    EXPECT_EQ(e.upgradeNote, std::nullopt);

    const QJsonObject written = e.toJson().toJsonObject();
    EXPECT_EQ(written.value(QStringLiteral("versionCode")), QJsonValue(QStringLiteral("120"))) << "integers as decimal text";
    EXPECT_EQ(written.value(QStringLiteral("needAuto")), QJsonValue(true));
    EXPECT_EQ(written.value(QStringLiteral("forceUpdate")), QJsonValue(false));
    // A missing key would give Undefined, which differs from Null, so this also proves that the
    // key is written when the field is none.
    EXPECT_EQ(written.value(QStringLiteral("upgradeNote")), QJsonValue(QJsonValue::Null));
    // The order is checked on the writer's own result, because a QJsonObject sorts its keys and
    // would lose it.
    EXPECT_EQ(e.toJson().keys(), (QStringList{"versionCode", "versionName", "downloadUrlWin32", "downloadUrl",
                                              "upgradeNote", "downloadUrlMac", "needAuto", "forceUpdate"}))
        << "every key, in the record's order";

    // Flags differ from the other fields here: a text that is none is written as null, a flag that
    // is none as false.
    CheckUpdateResult none;
    EXPECT_EQ(none.toJson().toJsonObject().value(QStringLiteral("needAuto")), QJsonValue(false)) << "none counts as false";
}

TEST(ServerRecordsTest, WrittenRecordsReadBackTheSame)
{
    TarroLevelResult tarro;
    tarro.tarroAge = 4;
    tarro.tarroExperience = -1;
    // The odd milliseconds at the end show that no digit is lost on the way out and back.
    tarro.task5FinishTime = 1700000000123;
    const auto back = TarroLevelResult::fromJson(tarro.toJson().toJsonObject());
    EXPECT_EQ(back.tarroAge, 4);
    EXPECT_EQ(back.tarroExperience, -1);
    EXPECT_EQ(back.task5FinishTime, 1700000000123);
    // A field that was never set must come back as none, not as zero.
    EXPECT_EQ(back.task1FinishTime, std::nullopt);

    MinGanWordWriterEntity word;
    word.name = QStringLiteral("敏感");
    word.createTimeMills = 99;
    const auto wordBack = MinGanWordWriterEntity::fromJson(word.toJson().toJsonObject());
    EXPECT_EQ(wordBack.name, word.name);
    EXPECT_EQ(wordBack.createTimeMills, 99);
    EXPECT_EQ(wordBack.id, std::nullopt);

    BannerNoticeEntity banner;
    banner.content = QStringLiteral("公告");
    EXPECT_EQ(BannerNoticeEntity::fromJson(banner.toJson().toJsonObject()).content, banner.content);
}

TEST(ServerRecordsTest, ACloudSensitiveWordDecodesItsNameStrictly)
{
    // The outcome has three forms: a decoded word, the empty word when no name is stored, and none
    // when the name cannot be decoded.
    struct Row {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> word;
    };
    // Both steps can fail separately: the stored text must be valid Base64, and the bytes it
    // yields must be valid UTF-8.
    const Row rows[] = {
        {"nominal: Base64 of UTF-8", QString::fromLatin1(QStringLiteral("敏感词").toUtf8().toBase64()), QStringLiteral("敏感词")},
        {"edge: no name is the empty word", std::nullopt, QString()},
        {"robustness: not Base64", QStringLiteral("敏感词"), std::nullopt},
        {"robustness: Base64 of bytes that are not UTF-8", QStringLiteral("//79"), std::nullopt},
    };
    for (const Row& row : rows) {
        MinGanWordWriterEntity word;
        word.name = row.stored;
        EXPECT_EQ(word.getMindGanWord(), row.word) << row.name;
    }
}

TEST(ServerRecordsTest, ListReadersKeepOrderAndRefuseOtherShapes)
{
    const auto rows = GetTarroRankingEntity::fromJsonList(
        valueOf(R"([{"nickname":"甲","sortIndex":1,"isMe":"1"},{"nickname":"乙","sortIndex":"2"}])"));
    ASSERT_TRUE(rows.ok());
    // The size is asserted, not just expected, because the at() calls below need both rows to
    // exist.
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).nickname, QStringLiteral("甲"));
    EXPECT_EQ(rows->at(0).isMe, 1);
    EXPECT_EQ(rows->at(1).sortIndex, 2);

    // An empty list is a success without rows, so a caller can tell it from a refused answer.
    EXPECT_TRUE(MinGanWordWriterEntity::fromJsonList(valueOf("[]")).ok());
    struct Case {
        const char* name;
        const char* json;
    };
    // One bad element refuses the whole list, even after a good row. The text "[]" is refused too:
    // it is not parsed a second time.
    const Case bad[] = {
        {"an object, not a list", R"({"name":"x"})"},
        {"a text", R"("[]")"},
        {"an element that is not an object", R"([{"name":"x"}, 3])"},
        {"a null element", R"([null])"},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(MinGanWordWriterEntity::fromJsonList(valueOf(c.json)).ok()) << c.name;
        EXPECT_FALSE(GetDicByTypeEntity::fromJsonList(valueOf(c.json)).ok()) << c.name;
    }
}

} // namespace
