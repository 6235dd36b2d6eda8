/*
 * Checks forceFocusLoop with a fake desktop in place of the real foreground window: switched on,
 * it has to bring the given window to the front and show a toast; switched off, it does neither
 * and returns false.
 */
#include "app/utils/window_utils.h"

#include "lumenkit/utils/toast_util.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"

namespace {

class ForceFocusLoopTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the fakes are installed before any test body
        // runs.
        OverlayFixture::SetUp();
        fakes.install();
    }

    fakes::FakeDesktop fakes;
};

TEST_F(ForceFocusLoopTest, DarkRoomBringsItsWindowBackWithACentredToast)
{
    const quintptr editorWindow = 0x4242;
    fakes.foreground->front = 0x77; // another program took the front
    EXPECT_TRUE(WindowUtils::forceFocusLoop(true, editorWindow));
    EXPECT_EQ(fakes.foreground->broughtToFront, std::vector<quintptr>{editorWindow});

    const auto toast = RvToast::lastToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->entry()->text(), QStringLiteral("小黑屋锁定中，请完成设定目标后自动解锁，加油！"));
    EXPECT_EQ(toast->entry()->gravity(), RvToastGravity::center);
    EXPECT_TRUE(overlay->toasts().contains(toast->entry()));
}

TEST_F(ForceFocusLoopTest, NothingHappensWhileDarkRoomIsOff)
{
    // An earlier test may have left a toast behind, so the check compares with it instead of
    // expecting null.
    const auto before = RvToast::lastToast();
    EXPECT_FALSE(WindowUtils::forceFocusLoop(false, 0x4242));
    EXPECT_TRUE(fakes.foreground->broughtToFront.empty());
    EXPECT_EQ(RvToast::lastToast(), before) << "no toast";
}

} // namespace
