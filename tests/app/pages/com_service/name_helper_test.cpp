// The name generator: reading the name data, drawing names of each kind with its rules, the
// shipped data covering every kind, country and sex, and the tab page on screen.
#include "app/pages/com_service/name_helper/name_generator.h"
#include "app/pages/com_service/name_helper/name_helper_page.h"
#include "app/pages/com_service/name_helper/random_name_page.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exercises the name generator on its own and then the pages that show its names. The plain tests
// parse a small inline table and draw from it with a fixed seed, so a failure repeats. The page
// tests run in a fixture that keeps preferences in a temporary folder; they put a page or dialog
// on the test overlay, wait until it shows, and then read its state, its cells, the clipboard and
// the toast. Preferences must be ready before a page is built, and pages must be closed before
// preferences are reset.
QList<CsvItem> sampleRows()
{
    // Adjacent literals join into one string, so the first u and the last _s cover the whole
    // table. The tests lean on its gaps: 安 has no condition, 无国 no category, the weapon has a part
    // 1 but no part 2, and 白泽 ends in a carriage return that must not reach the name.
    return NameGenerator::parseCsv(u"type,category,part,condition,value\n"
                                   "person,1,1,,王\n"
                                   "person,1,1,,欧阳\n"
                                   "person,1,2,1,浩\n"
                                   "person,1,2,1,子轩\n"
                                   "person,1,2,2,婉清\n"
                                   "person,1,2,,安\n"
                                   "person,,2,1,无国\n"
                                   "person,3,1,1,约翰\n"
                                   "weapon,,1,,青霜\n"
                                   "animal,,,,麒麟\n"
                                   "animal,,,,白泽\r\n"_s);
}

// Each call seeds its own generator with 7, so the numbers one draw receives do not depend on the
// draws made before it.
QStringList draw(int count, const QList<CsvItem>& rows, NameType type, const NameOptions& options)
{
    QRandomGenerator random(7);
    return NameGenerator::getRandomItemsByType(count, rows, type, options, random);
}

// A draw may repeat a name; the set tells how many different ones it holds.
QSet<QString> distinct(const QStringList& names)
{
    return QSet<QString>(names.begin(), names.end());
}

TEST(NameDataTest, RowsAreReadByTheirFiveFieldsAfterTheHeader)
{
    // Four records follow the header. The first has padded fields and a carriage return, the
    // second has codes that mean nothing, the third has three commas and so only four fields, and
    // the last has a line break inside quotes.
    const QList<CsvItem> rows = NameGenerator::parseCsv(
        u"type,category,part,condition,value\n"
        " person ,2, 1 ,1,\"佐藤\"\r\n"
        "mystery,9,1,x,无名\n"
        "animal,,,\n"
        "plant,,,,\"七叶\n一枝花\"\n"_s);
    ASSERT_EQ(rows.size(), 3) << "the header and a row of four fields are skipped";
    EXPECT_EQ(rows[0].type, NameType::person);
    EXPECT_EQ(rows[0].category, NameCategory::japan);
    EXPECT_EQ(rows[0].part, u"1"_s);
    EXPECT_EQ(rows[0].condition, NameCondition::male);
    EXPECT_EQ(rows[0].value, u"佐藤"_s) << "no carriage return stays in the value";
    // Unknown codes leave the optional fields empty instead of dropping the row, which is why this
    // row still counts among the three.
    EXPECT_FALSE(rows[1].type.has_value()) << "an unknown code belongs to no tab";
    EXPECT_FALSE(rows[1].category.has_value());
    EXPECT_FALSE(rows[1].condition.has_value());
    // The line break inside the quotes is taken out, so the two halves join into one name.
    EXPECT_EQ(rows[2].value, u"七叶一枝花"_s);
    // The quote is opened and not closed before the text ends.
    EXPECT_TRUE(NameGenerator::parseCsv(u"type\n\"open"_s).isEmpty()) << "an unreadable text gives no rows";
    EXPECT_EQ(NameTypeExtension::toString(NameType::eastPlace), u"NameType.eastPlace"_s);
    EXPECT_EQ(NameCategoryExtension::toString(NameCategory::western), u"NameCategory.western"_s);
}

TEST(NameGeneratorTest, NamesFollowTheKindCountrySexAndFixedParts)
{
    const QList<CsvItem> rows = sampleRows();
    const NameOptions chineseMen{.category = NameCategory::china, .condition = NameCondition::male};

    // 李白 has two characters although only length 3 is allowed, and no country or sex is given:
    // with both parts fixed, neither the rows nor the length filter has a say.
    EXPECT_EQ(draw(30, rows, NameType::person, {.allowedLengths = QList<int>{3}, .prefix = u"李"_s, .suffix = u"白"_s}),
              QStringList(30, u"李白"_s))
        << "surname and given name both fixed: that name, whatever the length";

    const QStringList men = draw(30, rows, NameType::person, chineseMen);
    EXPECT_EQ(men.size(), 30);
    QSet<QString> seconds;
    for (const QString& name : men) {
        EXPECT_TRUE(name.startsWith(u"王"_s) || name.startsWith(u"欧阳"_s)) << name.toStdString();
        // Cuts the surname off to leave the given name: two characters for 欧阳, one for 王, so 欧阳子轩
        // yields 子轩.
        seconds.insert(name.mid(name.startsWith(u"欧阳"_s) ? 2 : 1));
    }
    EXPECT_TRUE(seconds.contains(u"安"_s)) << "a row without a sex suits both";
    EXPECT_FALSE(seconds.contains(u"婉清"_s));
    EXPECT_FALSE(seconds.contains(u"无国"_s)) << "a person row without a country is never offered";

    NameOptions threeWithWang = chineseMen;
    threeWithWang.prefix = u"王"_s;
    threeWithWang.allowedLengths = QList<int>{3};
    // 王 takes one character, so only a given name of two fits. Of 浩, 子轩 and 安, the ones open to
    // Chinese men, that is 子轩 alone. The count is not checked, because a draw can come back
    // shorter when tries miss the length.
    const QStringList three = draw(30, rows, NameType::person, threeWithWang);
    EXPECT_FALSE(three.isEmpty());
    for (const QString& name : three)
        EXPECT_EQ(name, u"王子轩"_s);

    // The longest name these rows can make is 欧阳子轩 with four characters, so seven is out of reach
    // and the draw has to give up rather than loop on.
    EXPECT_TRUE(draw(30, rows, NameType::person, {.allowedLengths = QList<int>{7}, .category = NameCategory::china,
                                                  .condition = NameCondition::male})
                    .isEmpty())
        << "a length the data never meets: nothing after fifty tries a name";
    EXPECT_TRUE(draw(30, rows, NameType::person, {.category = NameCategory::western, .condition = NameCondition::male})
                    .isEmpty())
        << "no second parts for that country";
    EXPECT_TRUE(draw(48, rows, NameType::weapon, {.suffix = u"剑"_s}).isEmpty())
        << "first parts without second parts: nothing, even with a suffix";
    QList<CsvItem> withBlade = rows;
    // With one first part and one second part there is a single possible name, so the whole list
    // can be compared whatever the random numbers are.
    withBlade.append(CsvItem{NameType::weapon, u"2"_s, std::nullopt, std::nullopt, u"刀"_s});
    EXPECT_EQ(draw(48, withBlade, NameType::weapon, {}), QStringList(48, u"青霜刀"_s));
    // The suffix takes the place of the second part and is not added after it: 青霜剑, not 青霜刀剑.
    EXPECT_EQ(draw(48, withBlade, NameType::weapon, {.suffix = u"剑"_s}), QStringList(48, u"青霜剑"_s));

    const QStringList beasts = draw(54, rows, NameType::animal, {});
    // Only two animal rows exist, so 54 names can be reached only by repeating them.
    EXPECT_EQ(beasts.size(), 54);
    EXPECT_EQ(distinct(beasts), (QSet<QString>{u"麒麟"_s, u"白泽"_s}));
    EXPECT_TRUE(draw(54, rows, NameType::plant, {}).isEmpty());
}

TEST(NameGeneratorTest, TheGridHasOneColumnPer120AndNeverFewerThanThree)
{
    // The quotient is rounded to the nearest whole number: 419 / 120 is 3.49 and gives 3, 420 /
    // 120 is 3.5 and gives 4. 250 / 120 rounds to 2 and is lifted to the minimum of 3, as is a
    // width of 0.
    const struct {
        double width;
        int columns;
    } cases[] = {{960, 8}, {250, 3}, {0, 3}, {419, 3}, {420, 4}, {1920, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(NameGenerator::columnsFor(c.width), c.columns) << c.width;
}

class NamePageTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // The pages read stored settings, so this comes before a test builds one. A fatal failure
        // here skips the test body, but TearDown still runs.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        // Routes close first, while the preferences and the base fixture's navigator still exist;
        // the base is torn down last.
        navigator->closeAll();
        RvGlobal::reset();
        OverlayFixture::TearDown();
    }
    // Lives until the fixture object is destroyed, after TearDown, and then removes its folder.
    QTemporaryDir prefs;
};

TEST_F(NamePageTest, TheShippedDataNamesEveryKindCountryAndSex)
{
    const QList<CsvItem>& rows = NameGenerator::loadCsvFromAssets();
    ASSERT_FALSE(rows.isEmpty());
    for (const NameTypeInfo& kind : NameTypeExtension::all()) {
        // Person names are drawn per country and sex, so they get their own loops below.
        if (kind.type == NameType::person)
            continue;
        const QStringList names = draw(kind.count, rows, kind.type, {});
        EXPECT_EQ(names.size(), kind.count) << kind.label.toStdString();
        // Repeats are allowed, but more than a third must differ. The division drops the
        // remainder: a count of 50 needs at least 17 different names.
        EXPECT_GT(distinct(names).size(), kind.count / 3) << kind.label.toStdString();
    }
    for (NameCategory country : {NameCategory::china, NameCategory::japan, NameCategory::western})
        for (NameCondition sex : {NameCondition::male, NameCondition::female}) {
            SCOPED_TRACE(NameCategoryExtension::toString(country).toStdString()
                         + NameConditionExtension::toString(sex).toStdString());
            EXPECT_EQ(draw(30, rows, NameType::person, {.category = country, .condition = sex}).size(), 30);
            // Western names join a given name and a family name with "·": never shorter than five.
            if (country == NameCategory::western)
                continue;
            for (int length : {2, 3, 4})
                EXPECT_FALSE(draw(30, rows, NameType::person, {.allowedLengths = QList<int>{length}, .category = country,
                                                               .condition = sex})
                                 .isEmpty())
                    << length;
        }
}

TEST_F(NamePageTest, ThePersonTabDrawsThirtyNamesCopiesATappedOneAndKeepsTheChosenLength)
{
    // Stored before the page is built, because the page takes its starting length from here.
    ASSERT_TRUE(RvSpUtil::setInt(RandomNamePageState::kLastNameQty, 3).ok());
    auto* page = new RandomNamePage(NameType::person);
    navigator->pushPage(page, u"/NamesUnderTest"_s);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    QCoreApplication::processEvents();
    const NameOptions asked = page->state().options();
    EXPECT_EQ(asked.category, NameCategory::china);
    EXPECT_EQ(asked.condition, NameCondition::male);
    EXPECT_EQ(asked.allowedLengths, QList<int>{3}) << "the stored length";
    ASSERT_EQ(page->grid()->cells().size(), 30);
    for (NameCell* cell : page->grid()->cells())
        EXPECT_EQ(cell->text().size(), 3) << cell->text().toStdString();
    host->grab().save(u"/tmp/name_helper_person.png"_s);

    NameCell* first = page->grid()->cells().first();
    // Kept before the tap, so the clipboard and the toast are compared with what the cell showed
    // at that moment.
    const QString name = first->text();
    tap(first);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), name);
    EXPECT_EQ(lastToastText(), name + u" 已复制到剪贴板"_s);

    auto length = RvFormUtil::findEntityByItemId(page->state().optionForms, u"length"_s);
    ASSERT_NE(length, nullptr);
    // The value 0 stands for no limit. It is stored as 0, yet the options then carry no length
    // list at all, rather than a list holding 0.
    length->chooseRadio(RadioData{u"不限"_s, u"0"_s});
    EXPECT_EQ(RvSpUtil::getInt(RandomNamePageState::kLastNameQty, -1), 0);
    EXPECT_FALSE(page->state().options().allowedLengths.has_value());
    EXPECT_EQ(page->grid()->cells().size(), 30) << "a new length draws anew";
}

TEST_F(NamePageTest, TheRouteShowsTwelveTabsUnderItsHeadBar)
{
    auto* page = new NameHelperPage(false);
    navigator->pushPage(page, u"/NameHelper"_s);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    ASSERT_NE(page->tabs(), nullptr);
    // findChildren searches the whole tree below the page, so twelve means that each tab's page
    // exists, not just the one in view.
    EXPECT_EQ(page->findChildren<RandomNamePage*>().size(), 12);
    host->grab().save(u"/tmp/name_helper_page.png"_s);
}

// The dialog nearly fills the window: it leaves the window's title bar (and its buttons) in sight
// and shows a close mark that nothing covers and that closes it.
TEST_F(NamePageTest, TheDialogLeavesTheWindowsButtonsInSightAndShowsAWayOut)
{
    const QString id = RvThemeManager::themeConfigId();
    const RvThemeConfig before = RvThemeManager::instance().getConfig();
    // Puts the theme back in its destructor, so the changed title bar does not leak into later
    // tests even when an ASSERT leaves this one early.
    struct Restore {
        RvThemeConfig config;
        QString id;
        ~Restore() { RvThemeManager::instance().registerConfig(config, id); }
    } restore{before, id};
    RvThemeConfig withBar = before;
    RvCommonThemeConfig common = RvThemeManager::getCommonConfig();
    common.titleBarHeight = 40;
    withBar.commonConfig = common;
    // The edits above touch copies only; the dialog can see the new height once the configuration
    // is registered, so this has to come before it opens.
    RvThemeManager::instance().registerConfig(withBar, id);

    showNameHelperDialog();
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    const QRect area(dialog->mapTo(host.get(), QPoint(0, 0)), dialog->size());
    // The title bar's 40 is kept free on all four sides: a host of 1000 by 700 would leave a
    // dialog of 920 by 620.
    EXPECT_EQ(area, host->rect().adjusted(40, 40, -40, -40));

    RvInkWell* close = dialog->closeWell();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    // This check and the next read the mark's geometry as dialog coordinates, which holds as long
    // as the mark is a direct child of the dialog.
    EXPECT_TRUE(dialog->rect().contains(close->geometry()));
    // childAt returns the innermost widget at that point. The mark itself or something inside it
    // passes; a sibling lying on top of it would be returned instead and fail.
    QWidget* hit = dialog->childAt(close->geometry().center());
    EXPECT_TRUE(hit == close || close->isAncestorOf(hit)) << (hit ? hit->metaObject()->className() : "nothing");
    EXPECT_EQ(close->toolTip(), u"关闭"_s);
    tap(close);
    EXPECT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; })) << "the close mark closes the dialog";
}

} // namespace
