// The book drop-down: names in 《》 but the entry "未关联作品", the compact and the full size, and
// the chosen book handed over and shown.
#include "app/widgets/choose_book_drop_view.h"
#include "app/pages/my_book/record_drop_menu.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ChooseBookDropViewTest, NamesShowInBookQuotesButTheUnlinkedEntryAndAChoiceIsHandedOver)
{
    WriteBookBox none;
    none.name = ChooseBookDropView::kNoBook;
    WriteBookBox a;
    a.id = 3;
    a.name = u"甲书"_s;
    std::optional<WriteBookBox> chosen;
    ChooseBookDropView view({none, a}, none, [&](const std::optional<WriteBookBox>& b) { chosen = b; }, true);
    EXPECT_TRUE(view.isCompact());
    EXPECT_EQ(view.menu()->itemText(0), u"未关联作品"_s);
    EXPECT_EQ(view.menu()->itemText(1), u"《甲书》"_s);
    EXPECT_EQ(view.menu()->font().pixelSize(), 14);
    Q_EMIT view.menu()->activated(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, 3);
    EXPECT_EQ(view.shown()->id, 3);
    ChooseBookDropView full({a}, std::nullopt, {});
    EXPECT_EQ(full.menu()->font().pixelSize(), 16);
    EXPECT_FALSE(full.shown());
}

} // namespace
