// The editor's recount after a save runs the automatic claim of the daily tasks, with a token of
// its own controller: a finished task is claimed from the server after the save, and closing the
// editor while the claim runs cancels it and frees the claimer for the next save. Typing in a
// pinned pane alone (the main editor emptied by pinning its chapter) counts as well.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_sides.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/network/http.h"
#include "support/http_fake.h"

#include <QGuiApplication>
#include <QSignalSpy>

namespace {

class EditChapterDailyTaskTest : public EditChapterPageTest {
protected:
    void SetUp() override
    {
        EditChapterPageTest::SetUp();
        previousBase = network::Http::baseUrl();
        network::Http::setBaseUrl(QUrl(server.url(u"Orvex/"_s)));
        server.setFallback({200, R"({"code":"1","msg":"ok"})"});
        app.tarroTasks = std::make_unique<TarroTaskClaimer>();
        // Task one is finished before the editor opens: 2000 characters and 16 active minutes.
        WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
        today.writeCharCount = 2000;
        today.realWriteDuration = 16 * 60'000;
        must(WriteDayRecordDao::update(today));
    }
    void TearDown() override
    {
        closePages();
        EXPECT_TRUE(waitUntil([] { return network::Http::client().inFlight() == 0; }));
        network::Http::setBaseUrl(previousBase);
        EditChapterPageTest::TearDown();
    }
    void typeAndSave(EditChapterPage* page)
    {
        caretToEnd(content(page));
        commit(content(page), u"又写了几句"_s);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    }

    HttpFake server;
    QUrl previousBase;
};

TEST_F(EditChapterDailyTaskTest, ASaveClaimsAFinishedTask)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    QSignalSpy ended(app.tarroTasks.get(), &TarroTaskClaimer::claimEnded);
    typeAndSave(page);
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().last().path, u"/Orvex/v1/vipUserWriter/finishTask1"_s);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask1, 1);
}

TEST_F(EditChapterDailyTaskTest, ClosingTheEditorCancelsARunningClaim)
{
    server.on("POST", u"/Orvex/v1/vipUserWriter/finishTask1"_s, FakeAnswer::hang());
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    typeAndSave(page);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(app.tarroTasks->isBusy());
    closePages();
    EXPECT_FALSE(app.tarroTasks->isBusy()) << "the editor's closing cancelled the claim";
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask1, 0);
}

TEST_F(EditChapterDailyTaskTest, PaneOnlyTypingReachesTodaysRecordAndTheDailyTasks)
{
    // Five characters short of task one.
    WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    today.writeCharCount = 1995;
    must(WriteDayRecordDao::update(today));
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController* controller = page->controller();
    // Pinning the open chapter empties the main editor: only the pane is typed in.
    controller->onStickLeft(id);
    ASSERT_FALSE(controller->state.chapter.has_value());
    ASSERT_FALSE(controller->state.floatingChapter.has_value());
    rebuilt(page);
    auto* view = dynamic_cast<ChapterPreviewLeftView*>(page->leftTabs()->panel(u"previewLeft"_s));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->controller()->chapterId() == id; }));

    QSignalSpy ended(app.tarroTasks.get(), &TarroTaskClaimer::claimEnded);
    WriterTextEdit* edit = view->pane()->textEdit();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    commit(edit, u"风停了雨也停了天亮了"_s);
    ASSERT_TRUE(view->controller()->saveTimer()->isActive());
    fire(view->controller()->saveTimer());
    EXPECT_TRUE(stored(id).content.endsWith(u"风停了雨也停了天亮了"_s));
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).writeCharCount, 2005) << "the pane's typing is in today's record";
    ASSERT_TRUE(ended.wait(10000)) << "the pane's save claims the task the typing finished";
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().last().path, u"/Orvex/v1/vipUserWriter/finishTask1"_s);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask1, 1);

    // Counted once: closing the editor writes nothing more.
    closePages();
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).writeCharCount, 2005);
}

} // namespace
