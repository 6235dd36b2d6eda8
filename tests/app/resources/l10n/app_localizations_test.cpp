/*
 * Checks which locales the delegate accepts and what the Chinese and English catalogues return.
 * For a refused locale the delegate's load() gives a null pointer, whereas S::load() returns a
 * reference and falls back to Chinese.
 */
#include "app/resources/l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace {

TEST(AppLocalizations, SupportsChineseWithAnyRegionAndEnglishOnly)
{
    struct Row {
        const char* locale;
        bool supported;
    };
    // Script and region do not matter for Chinese: zh_Hans_CN is accepted just as zh is.
    for (Row row : {Row{"zh", true}, Row{"zh_TW", true}, Row{"zh_Hans_CN", true}, Row{"en_US", true},
                    Row{"fr_FR", false}, Row{"ja", false}}) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(AppLocalizationsDelegate::isSupported(QLocale(row.locale)), row.supported);
        EXPECT_EQ(AppLocalizationsDelegate::load(QLocale(row.locale)) != nullptr, row.supported);
    }
}

TEST(AppLocalizations, TheChineseCatalogueHoldsTheSharedTexts)
{
    const auto& zh = S::load(QLocale(QLocale::Chinese));
    EXPECT_EQ(zh.localeName(), "zh");
    EXPECT_EQ(zh.appName(), "Pennova");
    EXPECT_EQ(zh.appSlogan(), "您贴心的写作管家");
    EXPECT_TRUE(zh.appIntroduction().startsWith(QString(8, ' ') + "欢迎使用《Pennova》App"));
    EXPECT_TRUE(zh.appIntroduction().endsWith("一起快乐码字吧～"));
    EXPECT_EQ(zh.refreshFooterLoading(), "正在加载...");
    EXPECT_EQ(zh.refreshFooterLastTime(), "上次刷新时间%T");
    // Loading also makes the catalogue current. Comparing addresses shows that current() gives the
    // same object and not another one with equal texts.
    EXPECT_EQ(&S::current(), &zh);
}

TEST(AppLocalizations, EnglishHoldsTheSameTextsAndAnUnsupportedLocaleFallsBackToChinese)
{
    const auto* en = AppLocalizationsDelegate::load(QLocale(QLocale::English));
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->appName(), "Pennova");
    EXPECT_EQ(en->appSlogan(), "您贴心的写作管家");
    // The name and slogan read the same in both catalogues, so localeName() is what proves the
    // fallback.
    EXPECT_EQ(S::load(QLocale(QLocale::French)).localeName(), "zh");
}

} // namespace
