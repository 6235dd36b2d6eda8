/*
 * Runs the same checks over a table of the settings that AppSettings holds. A row changes one
 * setting through its typed setter, reads it back by name as a Qt property, and reads the stored
 * preference by a path that bypasses the settings object. The fixture gives the rows separate
 * preferences, so a value written for one cannot change the starting point of the next. The tests
 * cover three things: storing with a single signal, a second object that catches up only on load,
 * and a write to disk that fails.
 */
#include "app/config/app_settings.h"

#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row per held setting: how to change it to a value other than its default, that value, and
// how the preference reads back without the settings object.
struct Setting {
    const char* name;
    // Returns the setter's own status, which the tests need to tell a stored value from one that
    // could not be written to disk.
    std::function<platform::Status(AppSettings&)> setNew;
    QVariant newValue;
    // Called after the setter, so it must read afresh each time; a value captured when the table
    // is built would be out of date.
    std::function<QVariant()> stored;
};

// The table is a function-local static: it is built on the first call and then shared by the
// tests, so the rows must hold no state of a particular run.
const std::vector<Setting>& settingRows()
{
    static const std::vector<Setting> rows = {
        {"ttsEnable", [](AppSettings& s) { return s.setTtsEnable(true); }, true,
         [] { return QVariant(WriteSpUtil::getTtsEnable()); }},
        {"keyboardVoiceEnable", [](AppSettings& s) { return s.setKeyboardVoiceEnable(true); }, true,
         [] { return QVariant(RvSpUtil::getBool(QStringLiteral("keyboard_voice_enable"), false)); }},
        {"liHuaEnable", [](AppSettings& s) { return s.setLiHuaEnable(true); }, true,
         [] { return QVariant(RvSpUtil::getBool(QStringLiteral("li_hua_enable"), false)); }},
        {"keyboardVoiceId", [](AppSettings& s) { return s.setKeyboardVoiceId(QStringLiteral("v7")); }, QStringLiteral("v7"),
         [] { return QVariant(RvSpUtil::getString(QStringLiteral("keyboard_voice_id"))); }},
        {"keyboardVoiceName", [](AppSettings& s) { return s.setKeyboardVoiceName(QStringLiteral("机械键盘")); },
         QStringLiteral("机械键盘"), [] { return QVariant(RvSpUtil::getString(QStringLiteral("keyboard_voice_name"))); }},
        {"keyboardVoiceVolume", [](AppSettings& s) { return s.setKeyboardVoiceVolume(35); }, qint64(35),
         [] { return QVariant(RvSpUtil::getInt(QStringLiteral("keyboard_voice_volume"), 100)); }},
        {"formatLines", [](AppSettings& s) { return s.setFormatLines(2); }, qint64(2),
         [] { return QVariant(RvSpUtil::getInt(QStringLiteral("format_lines"), 0)); }},
        {"tarroLevel", [](AppSettings& s) { return s.setTarroLevel(7); }, qint64(7),
         [] { return QVariant(AccountUtils::getTarroLevel()); }},
        {"onlyHandSync", [](AppSettings& s) { return s.setOnlyHandSync(true); }, true,
         [] { return QVariant(RvSpUtil::getBool(QStringLiteral("only_hand_sync"), false)); }},
        {"autoFillDoubleChar", [](AppSettings& s) { return s.setAutoFillDoubleChar(false); }, false,
         [] { return QVariant(WriteSpUtil::isAutoFillDoubleChar()); }},
        {"maoAutoQuote", [](AppSettings& s) { return s.setMaoAutoQuote(true); }, true,
         [] { return QVariant(WriteSpUtil::isMaoAutoQuote()); }},
        {"enableAutoChapter", [](AppSettings& s) { return s.setEnableAutoChapter(true); }, true,
         [] { return QVariant(RvSpUtil::getBool(QStringLiteral("enable_auto_chapter"), false)); }},
        {"textCountShowType", [](AppSettings& s) { return s.setTextCountShowType(0); }, qint64(0),
         [] { return QVariant(WriteSpUtil::getTextCountShowType()); }},
    };
    return rows;
}

QMetaProperty propertyOf(const AppSettings& settings, const char* name)
{
    const QMetaObject* meta = settings.metaObject();
    return meta->property(meta->indexOfProperty(name));
}

// Each row on fresh preferences.
class AppSettingsTest : public ::testing::Test {
protected:
    // Opens preferences in a new folder, runs the check and closes them again. A failed ASSERT
    // inside the check returns only from the check itself, so the reset still runs and the next
    // row starts normally.
    void forEachRow(const std::function<void(const Setting&)>& check)
    {
        for (const auto& row : settingRows()) {
            SCOPED_TRACE(row.name);
            // Declared inside the loop so that the folder is deleted at the end of the round,
            // after the reset below has let go of the preferences.
            QTemporaryDir prefs;
            ASSERT_TRUE(prefs.isValid());
            ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
            // Kept for the failed-write test, which has to find the preferences file on disk.
            folder = prefs.path();
            check(row);
            RvGlobal::reset();
        }
    }
    QString folder;
};

TEST_F(AppSettingsTest, EverySetterStoresThePreferenceAndReportsTheNewValueOnce)
{
    forEachRow([](const Setting& row) {
        AppSettings settings;
        const QMetaProperty property = propertyOf(settings, row.name);
        ASSERT_TRUE(property.isValid());
        ASSERT_TRUE(property.hasNotifySignal());
        // Guards the table: if the new value equalled the default, the setter would have nothing
        // to change and the signal count of 1 below could not be reached.
        ASSERT_NE(property.read(&settings), row.newValue) << "the row must change the default";
        QSignalSpy changed(&settings, property.notifySignal());

        ASSERT_TRUE(row.setNew(settings).ok());
        EXPECT_EQ(property.read(&settings), row.newValue);
        EXPECT_EQ(row.stored(), row.newValue) << "stored in the preferences";
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed.first().first(), row.newValue) << "the signal carries the new value";

        ASSERT_TRUE(row.setNew(settings).ok());
        EXPECT_EQ(changed.size(), 1) << "the same value again reports nothing";
    });
}

TEST_F(AppSettingsTest, ASecondObjectSeesAStoredValueOnlyWhenItLoads)
{
    forEachRow([](const Setting& row) {
        AppSettings writer;
        AppSettings reader;
        // Taken before the writer stores anything, so that it is the default the reader must still
        // show afterwards.
        const QVariant start = propertyOf(reader, row.name).read(&reader);
        QSignalSpy readerChanged(&reader, propertyOf(reader, row.name).notifySignal());
        ASSERT_TRUE(row.setNew(writer).ok());
        EXPECT_EQ(propertyOf(reader, row.name).read(&reader), start) << "two objects share no held value";
        EXPECT_TRUE(readerChanged.isEmpty());

        // The first load finds one changed preference and signals once; the second finds the same
        // value, so the count stays at 1.
        reader.load();
        EXPECT_EQ(propertyOf(reader, row.name).read(&reader), row.newValue);
        EXPECT_EQ(readerChanged.size(), 1);
        reader.load();
        EXPECT_EQ(readerChanged.size(), 1) << "loading unchanged preferences reports nothing";
    });
}

TEST_F(AppSettingsTest, AFailedPreferencesWriteIsReportedAndTheValueHoldsForTheRun)
{
    forEachRow([this](const Setting& row) {
        AppSettings settings;
        QSignalSpy changed(&settings, propertyOf(settings, row.name).notifySignal());
        // A folder where the file should be: the file cannot be replaced.
        const QString file = QDir(folder).filePath(RvGlobal::storeFileName());
        // The result is ignored because the file need not exist yet. It has to be gone before
        // mkpath, which cannot make a folder where a file lies.
        QFile::remove(file);
        ASSERT_TRUE(QDir(folder).mkpath(RvGlobal::storeFileName()));

        // The status is the only sign of the failure: the object, the preferences in memory and
        // the one signal all behave as after a successful write.
        EXPECT_FALSE(row.setNew(settings).ok());
        EXPECT_EQ(propertyOf(settings, row.name).read(&settings), row.newValue);
        EXPECT_EQ(row.stored(), row.newValue) << "the preferences hold it too";
        EXPECT_EQ(changed.size(), 1);
    });
}

} // namespace
