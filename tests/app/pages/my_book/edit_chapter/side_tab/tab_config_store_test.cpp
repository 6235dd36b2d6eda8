// The side bars' tab lists: what each side shows for its stored list, and the lists as stored.
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Runs the store against a real preference directory, new for each test, so no stored list carries
// over from one test to another.
class TabConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    // Runs before the fixture's members are destroyed, so the global state is reset while its
    // directory still exists.
    void TearDown() override { RvGlobal::reset(); }
    // The side's tab ids for what is stored under its key (nothing when `stored` is null).
    QStringList tabsFor(const QString& side, const QString& stored)
    {
        const QString key = side == u"right" ? TabConfigStore::kRightKey : TabConfigStore::kLeftKey;
        // EXPECT is needed because ASSERT cannot be used in a function that returns a value. A
        // null `stored` is written like any other string, and the rows without a key rely on it
        // leading to the defaults.
        EXPECT_TRUE(RvSpUtil::setString(key, stored).ok());
        // The same path for every row: `load` parses the stored text and drops bad elements, then
        // `buildTabsForSide` sorts what is left, using the system order for ties, or falls back to
        // the defaults.
        return buildTabsForSide(side, TabConfigStore::load(key), TabConfigStore::systemOrder());
    }
    QTemporaryDir prefs;
};

// The complete defaults, including ids that have no panel in the host's tests: nothing at this
// level filters by panel.
const QStringList kLeftDefault{u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s, u"mindmap"_s, u"mark"_s};
const QStringList kRightDefault{u"relation"_s, u"theme"_s, u"format"_s, u"other"_s,
                                u"notes"_s,    u"pinzi"_s, u"read"_s};

TEST_F(TabConfigStoreTest, EachSideShowsItsStoredListOrItsDefaults)
{
    struct Row {
        const char* name;
        QString side;
        QString stored;
        QStringList expected;
    };
    // In the repeated id row, `mark` has orders 0 and 9 and `menu` has 5; keeping the first gives
    // `mark`, `menu`, while keeping the last would swap them. In the ill-formed row, a numeric id,
    // an order given as a string and the fraction 0.5 are each refused, which leaves only `mark`.
    const Row rows[] = {
        {"nominal: no key on the left", u"left"_s, QString(), kLeftDefault},
        {"nominal: no key on the right starts with the relation graphs", u"right"_s, QString(), kRightDefault},
        {"nominal: an empty array is no key", u"left"_s, u"[]"_s, kLeftDefault},
        {"nominal: orders 2, 0, 1",
         u"left"_s,
         uR"([{"id":"card","order":2,"side":"left"},{"id":"menu","order":0,"side":"left"},{"id":"gang","order":1,"side":"left"}])"_s,
         {u"menu"_s, u"gang"_s, u"card"_s}},
        {"nominal: a complete list in another order is shown in that order",
         u"right"_s,
         uR"([{"id":"format","order":0,"side":"right"},{"id":"theme","order":1,"side":"right"},{"id":"other","order":2,"side":"right"},{"id":"notes","order":3,"side":"right"},{"id":"relation","order":4,"side":"right"},{"id":"pinzi","order":5,"side":"right"},{"id":"read","order":6,"side":"right"}])"_s,
         {u"format"_s, u"theme"_s, u"other"_s, u"notes"_s, u"relation"_s, u"pinzi"_s, u"read"_s}},
        {"nominal: a repeated id shows once, at its first order; an unknown id is ignored",
         u"left"_s,
         uR"([{"id":"mark","order":0,"side":"left"},{"id":"nope","order":1,"side":"left"},{"id":"mark","order":9,"side":"left"},{"id":"menu","order":5,"side":"left"}])"_s,
         {u"mark"_s, u"menu"_s}},
        {"nominal: equal orders keep system order; the stored side field is not consulted",
         u"left"_s,
         uR"([{"id":"read","order":1,"side":"right"},{"id":"gang","order":1,"side":"right"}])"_s,
         {u"gang"_s, u"read"_s}},
        {"robustness: not JSON", u"left"_s, u"{oops"_s, kLeftDefault},
        {"robustness: an object, not an array", u"right"_s, uR"({"id":"menu","order":0,"side":"right"})"_s,
         kRightDefault},
        {"robustness: ill-formed elements are skipped",
         u"left"_s,
         uR"([1,"menu",{"id":3,"order":0,"side":"left"},{"id":"card","order":"0","side":"left"},{"id":"gang","order":0.5,"side":"left"},{"id":"mark","order":0,"side":"left"}])"_s,
         {u"mark"_s}},
        {"robustness: nothing well-formed left gives the defaults", u"left"_s, uR"([null,{"id":"menu"}])"_s,
         kLeftDefault},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No cleaning up between rows is needed, since each call overwrites the key it then reads.
        EXPECT_EQ(tabsFor(row.side, row.stored), row.expected);
    }
}

TEST_F(TabConfigStoreTest, ASavedListLoadsBackAndALoadNeverRewritesTheStoredValue)
{
    const QList<UserTabConfig> list{{u"format"_s, 0, u"right"_s}, {u"theme"_s, 1, u"right"_s}};
    ASSERT_TRUE(TabConfigStore::save(TabConfigStore::kRightKey, list).ok());
    EXPECT_EQ(TabConfigStore::load(TabConfigStore::kRightKey), list);
    // Compares the exact text, so the field order and the compact form without spaces are part of
    // what is fixed here.
    EXPECT_EQ(RvSpUtil::getString(TabConfigStore::kRightKey),
              uR"([{"id":"format","order":0,"side":"right"},{"id":"theme","order":1,"side":"right"}])"_s);

    // Holds a field the store does not know and an element without an id. The load ignores the
    // first and skips the second.
    const QString foreign = uR"([{"id":"menu","order":0,"side":"left","width":3},{"future":true}])"_s;
    ASSERT_TRUE(RvSpUtil::setString(TabConfigStore::kLeftKey, foreign).ok());
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(TabConfigStore::load(TabConfigStore::kLeftKey), (QList<UserTabConfig>{{u"menu"_s, 0, u"left"_s}}));
    // What the load left out must still be in the store: reading a list is not allowed to write
    // the reduced version back.
    EXPECT_EQ(RvSpUtil::getString(TabConfigStore::kLeftKey), foreign);
}

} // namespace
