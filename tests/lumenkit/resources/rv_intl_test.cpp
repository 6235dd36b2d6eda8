/*
 * Walks the library's shared string resource through a series of locale loads. Each load() swaps
 * what RvIntl::currentResource() hands to later callers, so the steps depend on their order: the
 * first check needs the state before any load, and the final load puts the Chinese texts back for
 * whatever runs next.
 */
#include "lumenkit/resources/l10n/rv_intl.h"

#include <gtest/gtest.h>

TEST(RvIntlTest, ChineseByDefaultEnglishAfterLoadAndChineseForOtherLanguages)
{
    EXPECT_EQ(RvIntl::currentResource().cancel(), QString::fromUtf8("取消"));
    RvLocalizationDelegate::delegate().load(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(RvIntl::currentResource().cancel(), "Cancel");
    EXPECT_EQ(RvIntl::currentResource().total() + "3" + RvIntl::currentResource().rows(), "Total 3 rows");
    EXPECT_EQ(RvIntl::currentResource().loading(), "Loading ...");
    RvLocalizationDelegate::delegate().load(QLocale(QLocale::Chinese));
    EXPECT_EQ(RvIntl::currentResource().cancel(), QString::fromUtf8("取消"));
    EXPECT_EQ(RvIntl::currentResource().total() + "3" + RvIntl::currentResource().rows(), QString::fromUtf8("共3条"));
    // A Chinese locale for Taiwan gets the same texts as French or iw, here 请输入.
    for (const QLocale& other : {QLocale(QLocale::French), QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale("iw")}) {
        RvLocalizationDelegate::delegate().load(other);
        EXPECT_EQ(RvIntl::currentResource().pleaseEnter(), QString::fromUtf8("请输入")) << other.name().toStdString();
    }
    EXPECT_TRUE(RvLocalizationDelegate::delegate().isSupported(QLocale(QLocale::English)));
    EXPECT_FALSE(RvLocalizationDelegate::delegate().shouldReload());
    RvLocalizationDelegate::delegate().load(RvStringZh::locale());
}
