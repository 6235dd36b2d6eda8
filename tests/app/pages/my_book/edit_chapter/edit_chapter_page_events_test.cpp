// What the editor page does with the window's and the application's events: a rebuild when the
// window regains the focus (not under the loading overlay), the save, the stopped timer and the
// privacy blur when the author switches away and back, and the side panes' widths on a resize.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_rotate_logo.h"
#include "app/widgets/split_view.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "support/fake_desktop.h"
#include "support/http_fake.h"

#include <QGuiApplication>

namespace {

class EditChapterPageEventsTest : public EditChapterPageTest {
protected:
    void SetUp() override
    {
        // The page listens to the window control it finds when it is made.
        desktop.install();
        EditChapterPageTest::SetUp();
    }

    fakes::FakeDesktop desktop;
};

TEST_F(EditChapterPageEventsTest, RegainingTheFocusRebuildsThePageExceptUnderTheLoadingOverlay)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    auto* builder = page->findChild<RvPageBuilderBase*>();
    ASSERT_NE(builder, nullptr);
    const auto rebuildsOnFocus = [&] {
        settle();
        const int before = builder->buildCount();
        Q_EMIT desktop.window->focused();
        settle();
        return builder->buildCount() > before;
    };
    EXPECT_TRUE(rebuildsOnFocus());
    RvDialog::showLoading(u"同步中..."_s);
    EXPECT_FALSE(rebuildsOnFocus()) << "a long task holds the page";
    RvDialog::closeLoading();
    EXPECT_TRUE(rebuildsOnFocus());
}

// Switching to another application saves the typing and stops the writing time; with the privacy
// switch on the whole page is blurred until the author comes back.
TEST_F(EditChapterPageEventsTest, SwitchingAwayAndBackSavesStopsTheTimeAndBlursWhenAsked)
{
    struct Row {
        const char* name;
        bool safeMode;
        std::vector<Qt::ApplicationState> states;
        bool blurred;
        bool timing;
    };
    const Row rows[] = {
        {"nominal: deactivated with the privacy switch on", true, {Qt::ApplicationInactive}, true, false},
        {"nominal: deactivated with the switch off", false, {Qt::ApplicationInactive}, false, false},
        {"edge: hidden (minimised)", true, {Qt::ApplicationHidden}, true, false},
        {"nominal: back again", true, {Qt::ApplicationInactive, Qt::ApplicationActive}, false, true},
    };
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteSpUtil::setSafeModeEnable(row.safeMode).ok());
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->controller()->stayTimer()->isActive());
        caretToEnd(content(page));
        commit(content(page), u"离开前"_s);
        for (Qt::ApplicationState state : row.states)
            Q_EMIT qGuiApp->applicationStateChanged(state);
        EXPECT_FALSE(page->controller()->state.isDirty());
        EXPECT_TRUE(stored(id).content.endsWith(u"离开前"_s)) << "stored before the author is away";
        EXPECT_EQ(page->isBlurred(), row.blurred);
        EXPECT_EQ(page->controller()->stayTimer()->isActive(), row.timing);
        closePages();
    }
}

// The side panes start at 200 and 270 pixels; with an online background picture they take the
// picture's share of the window after the first frame and after a resize, unless one of them is
// collapsed, and at once after a change in the theme settings; the four keys are stored.
TEST_F(EditChapterPageEventsTest, SidePaneWidthsFollowAnOnlinePictureFromTheFirstFrame)
{
    HttpFake server;
    server.on("GET", u"/bg.png"_s, FakeAnswer::hang());
    struct Row {
        const char* name;
        bool onlinePicture;
        std::optional<std::pair<double, double>> storedRatios;
        bool leftCollapsedAtStart;
        double left;
        double right;
    };
    const double window = 1280;
    const Row rows[] = {
        {"nominal: no picture keeps the defaults", false, std::nullopt, false, 200, 270},
        {"nominal: the picture's default share", true, std::nullopt, false, window * 0.1875, window * 0.1875},
        {"nominal: the stored shares", true, std::pair(0.25, 0.3), false, window * 0.25, window * 0.3},
        {"edge: a collapsed pane keeps both widths", true, std::pair(0.25, 0.3), true, 200, 270},
    };
    const qint64 id = addBookWithFirstChapter();
    const auto key = [](const char* name) { return EditChapterPage::kKeyPrefix + QLatin1String(name); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const char* name : {"leftWidth", "rightWidth", "isLeftCollapsed", "isRightCollapsed"})
            ASSERT_TRUE(RvSpUtil::remove(key(name)).ok());
        ASSERT_TRUE(RvSpUtil::setBool(key("isLeftCollapsed"), row.leftCollapsedAtStart).ok());
        ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(row.onlinePicture ? server.url(u"/bg.png"_s) : QString(), false).ok());
        if (row.storedRatios) {
            ASSERT_TRUE(RvSpUtil::setDouble(u"leftOnlinePicRatioLight"_s, row.storedRatios->first).ok());
            ASSERT_TRUE(RvSpUtil::setDouble(u"rightOnlinePicRatioLight"_s, row.storedRatios->second).ok());
        }
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        page->controller()->isNightMode = [] { return false; };
        settle();
        SplitViewState* split = page->splitView()->state();
        EXPECT_DOUBLE_EQ(split->leftWidth(), row.left) << "after the first frame";
        EXPECT_DOUBLE_EQ(split->rightWidth(), row.right);
        EXPECT_EQ(split->isLeftCollapsed(), row.leftCollapsedAtStart);
        EXPECT_FALSE(split->isRightCollapsed());
        if (row.onlinePicture && !row.leftCollapsedAtStart) {
            EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(key("leftWidth"), 0), row.left) << "stored";
            EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(key("rightWidth"), 0), row.right);
        }

        Q_EMIT desktop.window->resized(host->size());
        settle();
        EXPECT_DOUBLE_EQ(split->leftWidth(), row.left) << "after a resize";
        EXPECT_DOUBLE_EQ(split->rightWidth(), row.right);
        EXPECT_EQ(split->isLeftCollapsed(), row.leftCollapsedAtStart);

        // A change in the theme settings applies the picture's share at once, opening both panes.
        page->controller()->initTheme(false);
        if (row.onlinePicture) {
            const auto [left, right] = row.storedRatios.value_or(std::pair(0.1875, 0.1875));
            EXPECT_DOUBLE_EQ(split->leftWidth(), window * left) << "after a theme change";
            EXPECT_DOUBLE_EQ(split->rightWidth(), window * right);
            EXPECT_FALSE(split->isLeftCollapsed());
            EXPECT_FALSE(RvSpUtil::getBool(key("isLeftCollapsed"), true));
        }
        closePages();
    }
}

// The sync button: its two-line tooltip, the dot while a sync is due, the icon turning when the
// editor opens during a sync and after its title bar is made again, and a click that stores the
// typing with a history snapshot.
TEST_F(EditChapterPageEventsTest, TheSyncButtonShowsTheSyncStateAndSavesWithASnapshot)
{
    const qint64 id = addBookWithFirstChapter();
    app.sync.setIsSyncing(true);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    VnHeadButton* sync = page->syncButton();
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->button()->inkWell()->toolTip(), u"一键同步\n快捷键：Ctrl+Shift+S"_s);
    const auto logo = [&] { return page->syncButton()->findChild<VnRotateLogo*>(); };
    ASSERT_NE(logo(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return logo()->isRunning(); })) << "opened during a sync";
    EXPECT_FALSE(logo()->showDot());

    // The dot comes with a new title bar; its icon turns on while the sync runs.
    app.sync.setNeedSync(true);
    EXPECT_TRUE(waitUntil([&] { return logo() && logo()->showDot(); })) << "a sync is due";
    EXPECT_TRUE(waitUntil([&] { return logo()->isRunning(); }));
    app.sync.setNeedSync(false);
    EXPECT_TRUE(waitUntil([&] { return logo() && !logo()->showDot(); }));
    app.sync.setIsSyncing(false);

    caretToEnd(content(page));
    commit(content(page), u"同步前"_s);
    RvMultiClickUtil::reset();
    QTest::mouseClick(page->syncButton()->button()->inkWell(), Qt::LeftButton);
    EXPECT_FALSE(page->controller()->state.isDirty());
    EXPECT_TRUE(stored(id).content.endsWith(u"同步前"_s));
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(id)).size(), 1);
}

// The toolbar entries that hand the chapter to another screen store the typing first: the reading
// preview shows the stored text with it.
TEST_F(EditChapterPageEventsTest, EntriesThatOpenAnotherScreenStoreTheTypingFirst)
{
    const qint64 id = addBookWithFirstChapter();
    for (const QString action : {u"readChapter"_s, u"history"_s, u"nameHelper"_s, u"webHelper"_s}) {
        SCOPED_TRACE(action.toStdString());
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        std::optional<QString> previewed;
        page->controller()->toolbarScreens.readingPreview = [&](const QString& text, const QString&,
                                                                std::function<void(int, int)>) { previewed = text; };
        caretToEnd(content(page));
        commit(content(page), action);
        page->controller()->runToolbarAction(action);
        EXPECT_FALSE(page->controller()->state.isDirty());
        EXPECT_TRUE(stored(id).content.endsWith(action));
        if (action == u"readChapter"_s)
            EXPECT_TRUE(previewed && previewed->endsWith(action)) << "the preview reads the stored text";
        while (overlay->popTop()) {
        }
        closePages();
    }
}

// Attention mode and full screen flip at each click; full screen, the one entry shown without a
// chapter, works then too.
TEST_F(EditChapterPageEventsTest, AttentionAndFullScreenFlipAtEachClick)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        c.runToolbarAction(u"attention"_s);
        EXPECT_EQ(WriteSpUtil::getAttentionModeEnable(), on);
        EXPECT_EQ(c.state.attentionMode, on);
        EXPECT_EQ(lastToastText(), on ? u"专注模式已打开"_s : u"专注模式已关闭"_s);
        EXPECT_TRUE(waitUntil([&] { return page->isDimmed() == on; }));
        c.runToolbarAction(u"fullScreen"_s);
        EXPECT_EQ(desktop.window->isFullScreen(), on);
    }
    closePages();

    EditChapterPage* empty = openEditor(1);
    ASSERT_NE(empty, nullptr);
    ASSERT_FALSE(empty->controller()->state.chapter.has_value());
    empty->controller()->runToolbarAction(u"fullScreen"_s);
    EXPECT_TRUE(desktop.window->isFullScreen());
}

} // namespace
