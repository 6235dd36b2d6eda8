#pragma once
// A window-like host for overlay tests: a plain QWidget holding the root navigator with one page,
// the overlay host installed on it, shown offscreen at a chosen size. OverlayFixtureOn<Base> adds
// the host to another fixture (a store, say).
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/state/navigator.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

template <class Base>
class OverlayFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        makeHost(1280, 800);
    }
    void TearDown() override
    {
        platform::state::Navigator::setRoot(nullptr);
        host.reset();
        Base::TearDown();
    }

    void makeHost(int width, int height)
    {
        platform::state::Navigator::setRoot(nullptr);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new platform::state::Navigator(nullptr, host.get());
        layout->addWidget(navigator);
        page = new QPushButton(QStringLiteral("page"));
        navigator->pushPage(page, QStringLiteral("/Page"));
        platform::state::Navigator::setRoot(navigator);
        overlay = new RvOverlayHost(host.get());
        host->resize(width, height);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    // What the topmost modal route shows, when it is a View.
    template <class View>
    View* top() const
    {
        RvModalRoute* route = overlay->topRoute();
        return route ? qobject_cast<View*>(route->content()) : nullptr;
    }

    // The text of the newest toast on the host; empty when none is up.
    QString lastToastText() const
    {
        const auto toasts = overlay->toasts();
        auto* toast = toasts.isEmpty() ? nullptr : qobject_cast<ToastChild*>(toasts.last());
        return toast ? toast->text() : QString();
    }

    // A left click in the middle of a widget (a dialog's button, a sheet's row).
    static void tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Clicks at a point of the host, delivered to whatever widget lies there.
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* target = host->childAt(point);
        if (!target)
            target = host.get();
        QTest::mouseClick(target, button, {}, target->mapFrom(host.get(), point));
    }

    std::unique_ptr<QWidget> host;
    platform::state::Navigator* navigator = nullptr;
    QPushButton* page = nullptr;
    RvOverlayHost* overlay = nullptr;
};

using OverlayFixture = OverlayFixtureOn<::testing::Test>;

// Saves what the host shows to $PENNOVA_SCREENSHOT_DIR/<name>.png when that variable is set, so a
// person can look at each overlay kind; does nothing otherwise.
inline void saveScreenshot(QWidget* host, const QString& name)
{
    const QString dir = qEnvironmentVariable("PENNOVA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    host->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
