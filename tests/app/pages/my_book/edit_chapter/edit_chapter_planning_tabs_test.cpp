// The editor's side tabs 卡片 and 标记: built on the editor's book in its text colour, sharing
// their controllers with any other tab of their kind, and the editor, while it runs, installed as
// the tabs' way into it: a card highlight switched in the tab rebuilds the editor's highlight
// rules, a mark's dialogs come from the editor's story-planning hooks.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/pages/my_book/book_detail/card_page.h"
#include "app/pages/my_book/book_detail/fu_bi_page.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/utils/rich_editor.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QDir>

namespace {

TEST_F(EditChapterPageTest, TheCardAndMarkSideTabsWorkWithTheOpenEditor)
{
    const qint64 id = addBookWithFirstChapter();
    // A new book comes with its card types; the card goes into the first, which the tab shows.
    QList<CardTypeBox> types = must(CardTypeDao::getAllCardTypesByBookId(bookId));
    const qint64 typeId = types.isEmpty() ? must(CardTypeDao::addCardType(u"人物"_s, bookId)) : types.first().id;
    must(CardDao::addCard(u"阿青"_s, QString(), bookId, u"#FFE60026"_s, 0xFFE60026, 0, QString(), u"林青山"_s,
                          u"主角"_s, typeId));
    must(FuBiDao::addBiaoJi(u"第一段文字"_s, u"备注"_s, bookId, id, std::nullopt, u"伏笔"_s));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    EXPECT_EQ(app.planningEditor, static_cast<PlanningEditor*>(controller));
    EXPECT_TRUE(controller->storyPlanning.addBiaoJiDialog && controller->storyPlanning.editCardDialog);

    SideTabContent* left = page->leftTabs();
    ASSERT_TRUE(left->jumpToFirstOf({u"card"_s}));
    auto* cards = qobject_cast<CardPage*>(left->panel(u"card"_s));
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cards->controller()->state.cards.size() == 1; }));
    EXPECT_EQ(cards->bookId(), bookId);
    QTest::qWait(500);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"cards_editor_card_tab.png"_s)));

    const int rulesBefore = int(controller->buildHighlightRules().size());
    ASSERT_TRUE(cards->controller()->highlightCard(cards->controller()->state.cards.first()).ok());
    EXPECT_EQ(int(controller->buildHighlightRules().size()), rulesBefore + 1) << "the card's name is highlighted now";

    ASSERT_TRUE(left->jumpToFirstOf({u"mark"_s}));
    auto* marks = qobject_cast<FuBiPage*>(left->panel(u"mark"_s));
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(waitUntil([&] { return marks->controller()->state.marks.size() == 1; }));
    QTest::qWait(500);
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"cards_editor_mark_tab.png"_s)));
    marks->controller()->editBiaoJi(marks->controller()->state.marks.first());
    auto* dialog = top<VnTwoEditDialog>();
    ASSERT_NE(dialog, nullptr) << "the editor opens the mark's edit dialog";
    dialog->firstController()->setText(u"新伏笔"_s);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return marks->controller()->state.marks.first().title == u"新伏笔"_s; }))
        << "the editor reloads the registered marks tab after the save";
}

} // namespace
