// The editor as the word-list pages reach it: installed in the application context while it runs,
// it takes the rules and phrases stored since it opened when told, and is gone once it closed.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"

namespace {

using EditChapterWordListsTest = EditChapterTest;

TEST_F(EditChapterWordListsTest, TheOpenEditorReloadsRulesAndPhrasesWhenToldAndLeavesTheContextOnClose)
{
    const qint64 book = addBook();
    const qint64 chapter = addChapter(book, u"第1章"_s, u"正文"_s);
    EXPECT_EQ(app.wordListsEditor, nullptr);
    openChapter(chapter);
    settle();
    ASSERT_EQ(app.wordListsEditor, controller.get());
    const qsizetype rulesBefore = controller->state.replaceRules.size();

    must(AutoReplaceDao::add(u"(("_s, u"（）"_s, 1, QString()));
    must(FastEditWordsDao::add(u"省略"_s, u"……"_s, 2));
    must(FastEditWordsOfBookDao::add(u"本书"_s, u"书中"_s, 0, book));
    WriteBookBox stored = must(WriteBookDao::getBookById(book)).value();
    stored.isWordEnable = true;
    must(WriteBookDao::update(&stored));
    EXPECT_EQ(controller->state.replaceRules.size(), rulesBefore) << "nothing is taken before the editor is told";

    app.wordListsEditor->reloadReplaceRules();
    ASSERT_EQ(controller->state.replaceRules.size(), rulesBefore + 1);
    EXPECT_EQ(controller->state.replaceRules.last().contentA, u"(("_s);

    app.wordListsEditor->reloadPhrases();
    EXPECT_TRUE(controller->state.isWordBookEnable);
    EXPECT_EQ(texts(controller->state.phrases, &FastEditWordsBox::title).last(), u"省略"_s);
    EXPECT_EQ(texts(controller->state.bookPhrases, &FastEditWordsBoxOfBook::title), QStringList{u"本书"_s});

    controller->dispose();
    EXPECT_EQ(app.wordListsEditor, nullptr);
}

} // namespace
