/*
 * Checks that the shown main window hosts the global overlay layer, so a toast raised without
 * naming a parent covers that window's whole area.
 */
#include "app/main_window.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/state/navigator.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindowOverlaysTest, LibraryOverlaysOpenInsideTheWindow)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RvOverlayHost* overlay = RvOverlayHost::global();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->host(), &window);
    RvToast::showNormal(QStringLiteral("保存成功！"));
    ASSERT_EQ(overlay->toasts().size(), 1);
    EXPECT_EQ(overlay->toasts().first()->geometry(), window.rect());
    // setRoot() is static, so the root is cleared before this window goes away.
    platform::state::Navigator::setRoot(nullptr);
}
