// The dark room as the editor page shows it: reached from the toolbar's "黑屋", its ring among the
// title bar's status items with the exact percent in its tooltip, the toolbar's tooltip with the
// progress, no window buttons while it holds, and a picture of the locked page.
#include "../edit_chapter_page_fixture.h"

#include "app/pages/my_book/edit_chapter/dark_room/dark_room_progress_ring.h"
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_start_dialog.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_items.h"
#include "app/config/global.h"
#include "app/utils/tessel_style_util.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "app/widgets/vn_head_bar.h"
#include "app/widgets/vn_icon_text_button.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "support/fake_desktop.h"

#include <QDir>

namespace {

class DarkRoomPageTest : public EditChapterPageTest {
protected:
    void SetUp() override
    {
        EditChapterPageTest::SetUp();
        // The window strip with its buttons, in a theme of the program as it starts.
        Global::titleBarHeight = 34;
        TesselStyleUtil::themeData(1.0);
        RvGlobal::setThemeConfigId(TesselStyleUtil::lightThemes().front().id);
        desktop.install();
        desktop.foreground->front = 42;
    }
    void TearDown() override
    {
        closePages();
        RvGlobal::setThemeConfigId(RV_THEME_CONFIG_ID);
        Global::titleBarHeight = 0;
        EditChapterPageTest::TearDown();
    }
    static VnHeadButton* action(EditChapterPage* page, const QString& id)
    {
        return page->headBar()->findChild<VnHeadButton*>(u"action_"_s + id);
    }
    static QString tooltipOf(VnHeadButton* button)
    {
        return button && button->button() ? button->button()->inkWell()->toolTip() : QString();
    }

    fakes::FakeDesktop desktop;
};

TEST_F(DarkRoomPageTest, TheToolbarOpensTheRoomAndTheTitleBarShowsItsRing)
{
    EditChapterPage* page = openEditor(addBookWithFirstChapter());
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    VnHeadButton* entry = action(page, u"blackHouse"_s);
    ASSERT_NE(entry, nullptr) << "黑屋 is among the default actions";
    EXPECT_EQ(tooltipOf(entry), u"小黑屋"_s);
    DarkRoomProgressRing* ring = page->statusItems()->darkRoomRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    ASSERT_NE(page->headBar()->strip()->closeButton(), nullptr);

    c.runToolbarAction(u"blackHouse"_s);
    auto* card = top<RvCustomDialog>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->findChild<DarkRoomStartDialog*>(), nullptr);
    tap(card->leftWell());
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() == nullptr; }));

    ASSERT_TRUE(c.startBlackHouse(u"1"_s, u"30"_s));
    ASSERT_TRUE(waitUntil([&] { return c.isBlackHouse(); }));
    if (auto* notice = top<RvMsgDialog>())
        tap(notice->buttonWell());
    settle();
    for (int i = 0; i < 12 * 60; ++i)
        fire(c.stayTimer());
    settle();

    ring = page->statusItems()->darkRoomRing();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_DOUBLE_EQ(ring->value(), 40);
    EXPECT_EQ(ring->toolTip(), u"小黑屋进度：40.0%"_s);
    EXPECT_EQ(ring->progressColor(), QColor(Qt::black));
    EXPECT_EQ(page->headBar()->strip()->closeButton(), nullptr) << "no window button to escape by";
    EXPECT_EQ(page->headBar()->strip()->minimizeButton(), nullptr);
    entry = action(page, u"blackHouse"_s);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(tooltipOf(entry), u"小黑屋\n锁定方式：停留时长\n设定目标：30分钟\n完成进度：12 / 30"_s);

    const QString dir = QDir::tempPath() + u"/pennova_dark_room"_s;
    QDir().mkpath(dir);
    host->grab().save(dir + u"/dark_room_locked_page.png"_s);

    // Leaving is refused while the room holds.
    c.onBackPress();
    settle();
    EXPECT_EQ(navigator->current()->name, u"/EditChapter"_s);

    // Another program comes to the front: the room's window is brought back.
    desktop.foreground->front = 9;
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(desktop.foreground->broughtToFront, std::vector<quintptr>{42});
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

} // namespace
