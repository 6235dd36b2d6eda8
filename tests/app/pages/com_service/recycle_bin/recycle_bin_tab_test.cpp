/*
 * Checks when a tab turns a query into a load, using a subclass that records each load instead of
 * fetching anything, so the counts tell apart hidden, shown, repeated and changed queries and an
 * explicit reload.
 */
#include "app/pages/com_service/recycle_bin/recycle_bin_tab.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CountingTab : public RecycleBinTab {
public:
    QList<RecycleBinQuery> loads;

protected:
    void load(const RecycleBinQuery& query) override { loads << query; }
};

TEST(RecycleBinTabTest, AHiddenListLoadsOnceWhenShownAndAgainOnlyForAnotherQuery) {
    CountingTab tab;
    // Two queries arrive before the first show, so the single later load must carry the second.
    tab.setQuery({u"a"_s, 1});
    tab.setQuery({u"ab"_s, 2});
    EXPECT_TRUE(tab.loads.isEmpty()) << "a list off screen must not load per keystroke";

    tab.show();
    ASSERT_EQ(tab.loads.size(), 1);
    EXPECT_EQ(tab.loads.last(), (RecycleBinQuery{u"ab"_s, 2}));

    tab.setQuery({u"ab"_s, 2});
    tab.hide();
    tab.show();
    EXPECT_EQ(tab.loads.size(), 1) << "the same query shown again loads nothing";

    tab.setQuery({u"ab"_s, 3});
    EXPECT_EQ(tab.loads.size(), 2) << "a visible list loads at once for a new stamp";

    tab.reload();
    EXPECT_EQ(tab.loads.size(), 3);
    EXPECT_EQ(tab.loads.last(), (RecycleBinQuery{u"ab"_s, 3}));
}

} // namespace
