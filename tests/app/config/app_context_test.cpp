/*
 * Checks the run-wide flags of AppContext through Qt's property system, driven by one table. A row
 * names a property and the sub-object that holds it, so the two looping tests can read, write and
 * watch a flag by name, and a new flag is covered by adding a row. The last test stands apart and
 * checks only that a fresh context has a non-null lastChapter.
 */
#include "app/config/app_context.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One row per run-wide flag: where it lives in a context and the value a run starts with.
struct Flag {
    const char* name;
    // A function instead of a pointer, because the table is built before any context exists; the
    // tests resolve it against their own context.
    QObject* (*holder)(AppContext&);
    bool startValue;
};

QObject* syncOf(AppContext& c) { return &c.sync; }
QObject* sessionOf(AppContext& c) { return &c.session; }

const std::vector<Flag> kFlags = {
    {"isSyncing", syncOf, false},
    {"needSync", syncOf, false},
    {"canAutoJump", sessionOf, true},
    {"isAppLockShowing", sessionOf, false},
    {"isExitDialogShowing", sessionOf, false},
    {"isDownloadingInstaller", sessionOf, false},
};

QMetaProperty propertyOf(QObject* holder, const char* name)
{
    const QMetaObject* meta = holder->metaObject();
    // An unknown name gives index -1 and so an invalid QMetaProperty, which the isValid check in
    // the first test turns into a failure.
    return meta->property(meta->indexOfProperty(name));
}

TEST(AppContextTest, EachFlagStartsAsARunStartsAndReportsEveryChangeOnce)
{
    for (const auto& flag : kFlags) {
        SCOPED_TRACE(flag.name);
        AppContext context;
        QObject* holder = flag.holder(context);
        const QMetaProperty property = propertyOf(holder, flag.name);
        ASSERT_TRUE(property.isValid());
        ASSERT_TRUE(property.hasNotifySignal());
        EXPECT_EQ(property.read(holder).toBool(), flag.startValue);

        QSignalSpy changed(holder, property.notifySignal());
        ASSERT_TRUE(property.write(holder, !flag.startValue));
        EXPECT_EQ(property.read(holder).toBool(), !flag.startValue);
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed.first().first().toBool(), !flag.startValue) << "the signal carries the new value";

        // The count stays at 1 for the repeated value; writing the start value back is a real
        // change and makes it 2.
        ASSERT_TRUE(property.write(holder, !flag.startValue));
        EXPECT_EQ(changed.size(), 1) << "setting the same value again reports nothing";

        ASSERT_TRUE(property.write(holder, flag.startValue));
        EXPECT_EQ(changed.size(), 2);
    }
}

TEST(AppContextTest, TwoContextsShareNoFlag)
{
    for (const auto& flag : kFlags) {
        SCOPED_TRACE(flag.name);
        AppContext first;
        AppContext second;
        QSignalSpy secondChanged(flag.holder(second), propertyOf(flag.holder(second), flag.name).notifySignal());
        // Only the first context is written, so state shared between the two would show in the
        // second one's value or in its spy.
        ASSERT_TRUE(propertyOf(flag.holder(first), flag.name).write(flag.holder(first), !flag.startValue));
        EXPECT_EQ(propertyOf(flag.holder(second), flag.name).read(flag.holder(second)).toBool(), flag.startValue);
        EXPECT_TRUE(secondChanged.isEmpty());
    }
}

TEST(AppContextTest, TheProgramCanReopenTheLastChapterFromTheStart)
{
    AppContext context;
    EXPECT_NE(context.neighbours.lastChapter, nullptr);
}

} // namespace
