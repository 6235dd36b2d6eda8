#pragma once
// A preferences store of its own in a temporary folder and a clock the test moves, for the app
// lock's code, its wait after wrong codes and its dialogs.
#include "app/pages/home/app_lock/app_lock_code.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/config/rv_global.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

template <class Base>
class AppLockFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        Base::TearDown();
    }
    // Closes the preferences and opens them again, as a restart of the program does.
    void restart()
    {
        RvGlobal::reset();
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    QString storeFile() const { return prefs.filePath(RvGlobal::storeFileName()); }
    QString backupFile() const { return prefs.filePath(RvGlobal::backupFileName()); }

    QTemporaryDir prefs;
    qint64 nowMs = 1'700'000'000'000;
    ToolsClock::Override clock{[this] { return nowMs * 1000; }};
};

using AppLockFixture = AppLockFixtureOn<::testing::Test>;
