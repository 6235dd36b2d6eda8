// The sensitive-word check reached as the author reaches it: "敏感词检测" in the editor toolbar's
// more menu, the local list from the sheet, boxes under the marks in the real field, and the marks
// following a word typed afterwards.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"

#include <QLabel>

namespace {

using namespace Qt::StringLiterals;

// Runs the sensitive-word check through the real page, so the menu, sheet, field and layout all
// take part. Words and chapter text go into the store before the editor opens. A tap on the menu
// entry brings up the sheet, and its first row checks against the stored words. The matches land
// in the controller's state, where a box is measured for each, and the field paints them. Text
// typed afterwards must pass through the same state without the page being rebuilt.
class EditChapterMinGanPageTest : public EditChapterPageTest {
protected:
    // The entry of the toolbar's more menu that reads `title`, the menu opened.
    RvPopupMenuItem* moreMenuEntry(EditChapterPage* page, const QString& title)
    {
        auto* more = page->findChild<VnHeadButton*>(u"action_more"_s);
        if (!more || !more->menuButton())
            return nullptr;
        RvPopupMenuCard* card = more->menuButton()->showButtonMenu();
        if (!card)
            return nullptr;
        card->setProgress(1);
        for (RvPopupMenuItem* entry : card->entries())
            for (const QLabel* label : entry->findChildren<QLabel*>())
                if (label->text() == title)
                    return entry;
        return nullptr;
    }
};

TEST_F(EditChapterMinGanPageTest, TheMoreMenuEntryMarksTheLocalWordsUnderTheTextAndFollowsTyping)
{
    // Stored words are Base64 of their UTF-8 bytes, the form the check decodes before it matches.
    for (const QString& word : {u"违禁"_s, u"敏感词"_s})
        must(WriteMinGanWordDao::add(QString::fromLatin1(word.toUtf8().toBase64())));
    const qint64 id = addBookWithFirstChapter();
    WriteChapterBox row = stored(id);
    row.content = u"　　夜色深沉，城外的风吹过旧城墙，违禁的消息传得很快。\n　　他说那是敏感词，不能写进书里，可违禁两字已经落在纸上。"_s;
    must(WriteChapterDao::update(&row, false));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();

    RvPopupMenuItem* entry = moreMenuEntry(page, u"敏感词检测"_s);
    ASSERT_NE(entry, nullptr) << "the more menu offers the check";
    tap(entry);
    // The sheet opens some time after the tap, so the top route can still be null here and is
    // tested before its content is read.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RvActionListBottomSheet*>(overlay->topRoute() ? overlay->topRoute()->content() : nullptr); }));
    auto* sheet = qobject_cast<RvActionListBottomSheet*>(overlay->topRoute()->content());
    saveScreenshot(host.get(), u"min_gan_sheet"_s);
    tap(sheet->rows()[0]);
    // Three matches: 违禁 once in each paragraph and 敏感词 once in the second.
    ASSERT_TRUE(waitUntil([&] { return c.state.searchMatches.size() == 3; }));
    settle();
    ASSERT_EQ(c.state.wordRects.size(), 3) << "a box under each mark";
    for (const WordRect& box : c.state.wordRects)
        EXPECT_GT(box.first.rect.width(), 10);
    saveScreenshot(host.get(), u"min_gan_marked"_s);

    ChapterContentEdit* edit = content(page);
    // Typing at the end puts the new match behind the three old ones, so it can be read as the
    // last one below.
    caretToEnd(edit);
    auto* builder = page->findChild<RvPageBuilderBase*>();
    ASSERT_NE(builder, nullptr);
    settle();
    // Counted after settling, so that rebuilds still pending from the check are not blamed on the
    // typing.
    const int builds = builder->buildCount();
    commit(edit, u"又一个违禁"_s);
    settle();
    EXPECT_EQ(c.state.searchMatches.size(), 4) << "a word typed later is marked without a new check";
    EXPECT_EQ(c.state.wordRects.size(), 4) << "measured once the field's layout has taken the key";
    EXPECT_EQ(edit->backdrop().matches.size(), 4) << "the field paints the new box";
    EXPECT_EQ(builder->buildCount(), builds) << "a key rebuilds no page for its boxes";
    // A match is a start and an end offset, the end not included, hence the length e - s.
    const auto [s, e] = c.state.searchMatches.last();
    EXPECT_EQ(edit->plainText().mid(s, e - s), u"违禁"_s);
    saveScreenshot(host.get(), u"min_gan_typed"_s);
}

} // namespace
