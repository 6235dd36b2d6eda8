// The backup archive as written: its entries, the document's keys and lists, the exported
// settings, and every record type through the document and back.
#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/network/entity/backup_entity.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup_util.h"
#include "backup_test_fixture.h"
#include "platform/archive/zip_archive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace backup_archive_test {

using platform::objectstore::Row;
using platform::objectstore::Value;

// A record of the type with every stored field set to a value of its own (ids above 0).
template <class R>
R filledRecord(qint64 seed)
{
    R record{};
    int k = 0;
    for (const auto& field : R::binding().fields) {
        // Counted up before use, so the first field gets 1 and a seed of 1 or more gives integer
        // fields a value above 0.
        ++k;
        // The case numbers are positions in the member variant: integer, flag, text, nullable
        // integer, then nullable text. A change in the order of its alternatives has to be
        // repeated here, or a field is handed a value of the wrong type.
        switch (field.member.index()) {
        // Seed 1 gives 101 to the first field and seed 51 gives 5101, so two records of one list
        // differ in their integer fields.
        case 0: field.set(record, Value(qint64(seed * 100 + k))); break;
        case 1: field.set(record, Value(k % 2 == 0)); break;
        // Quotes, a line break and Chinese characters make the text pass through JSON escaping and
        // UTF-8 on its way out and back.
        case 2: field.set(record, Value(u"文本%1-%2 \"引号\"\n"_s.arg(seed).arg(k))); break;
        // Nullable fields get values too: a null may read back as the field's JSON default.
        case 3: field.set(record, Value(qint64(-seed * 7 - k))); break;
        default: field.set(record, Value(u"可空%1"_s.arg(k))); break;
        }
    }
    return record;
}

// Encodes a record into its column values, so that two records of any bound type can be compared
// field by field without an equality operator of their own.
template <class R>
Row rowOf(const R& record)
{
    return platform::objectstore::Query<R>::encode(record);
}

// Top-level keys of a JSON object text in the order they are written.
QStringList topLevelKeys(const QByteArray& json)
{
    // Scans the text by hand because QJsonObject keeps its keys sorted and so loses the order in
    // which they were written. The scan needs the text of one JSON object; it tracks nesting
    // depth, whether it is inside a string, and whether the next string is a key.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    bool expectKey = false;
    QByteArray current;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            // Skips the escaped character as well, so that an escaped quote does not end the
            // string. Escapes are left out of the collected name, which is fine for keys made of
            // plain letters.
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '"') {
                inString = false;
                // Clearing the flag after a key makes the string that follows the colon count as a
                // value.
                if (expectKey) {
                    keys << QString::fromUtf8(current);
                    expectKey = false;
                }
                continue;
            }
            if (expectKey)
                current += c;
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        // Depth is already updated here, so the outer brace counts as depth 1 and a nested one as
        // 2. In {"a":[1,2],"b":"x"} the comma between 1 and 2 is at depth 2 and ignored, while the
        // one after the bracket is at depth 1 and announces "b"; the result is a, b.
        if (depth == 1 && (c == '{' || c == ','))
            expectKey = true;
    }
    return keys;
}

// Adds reading of a written archive to the backup fixture. Tests fill the current device's store,
// preferences and picture folder, call BackupUtil::localBackup(), and open the returned path again
// as a list of ZIP entries.
class BackupArchiveTest : public BackupTest {
protected:
    QList<platform::archive::ZipEntry> entriesOf(const QString& archive)
    {
        auto entries = platform::archive::readZip(archive);
        EXPECT_TRUE(entries.ok()) << (entries.ok() ? "" : entries.error().toStdString());
        // A failed read is recorded and yields an empty list, so a test that goes on to take the
        // first entry has to assert the size before it.
        return entries.ok() ? *entries : QList<platform::archive::ZipEntry>{};
    }
    QJsonObject documentOf(const QList<platform::archive::ZipEntry>& entries, const QString& jsonName)
    {
        for (const auto& entry : entries) {
            if (entry.name == jsonName)
                return QJsonDocument::fromJson(entry.data).object();
        }
        ADD_FAILURE() << "no " << jsonName.toStdString();
        return {};
    }
};

} // namespace backup_archive_test

using namespace backup_archive_test;

TEST_F(BackupArchiveTest, TheArchiveHoldsTheDocumentAndTheCoversAtItsRootUnderItsOwnStamp)
{
    WriteBookBox book{.id = 11, .name = u"书"_s};
    book.picUrl = u"cover_a.png"_s;
    ASSERT_TRUE(dao::box<WriteBookBox>().put(book).ok());
    // Of the two pictures in the folder, the book names just this one, which decides what is
    // packed and what is removed.
    writeBytes(Global::getCoverImagePath() + u"cover_a.png"_s, "picture-a");
    writeBytes(Global::getCoverImagePath() + u"unused.png"_s, "nobody uses me");
    // Fixes the clock that names the archive; single digits are padded, so 9:05:01 becomes
    // 09_05_01.
    ctx.setLocal(QDate(2025, 3, 7), QTime(9, 5, 1));

    auto written = BackupUtil::localBackup();
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    const QFileInfo archive(*written);
    EXPECT_EQ(archive.fileName(), u"2025_03_07_09_05_01.zip"_s) << "named by the writer's local time";
    EXPECT_TRUE(BackupArchiveName::isArchiveName(archive.fileName()));
    // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
    // compares equal.
    EXPECT_EQ(QDir(archive.absolutePath()).canonicalPath(), QDir(current->tmp() + u"/backups"_s).canonicalPath());

    const auto entries = entriesOf(*written);
    QStringList names;
    for (const auto& entry : entries)
        names << entry.name;
    // The comparison includes the order: the document comes first, then the covers as a ZIP inside
    // the ZIP, and both carry the archive's stamp.
    EXPECT_EQ(names, (QStringList{u"2025_03_07_09_05_01.json"_s, u"2025_03_07_09_05_01_cover.zip"_s}));
    for (const auto& entry : entries) {
        if (entry.name.endsWith(u"_cover.zip"_s)) {
            auto covers = platform::archive::readZipBytes(entry.data);
            ASSERT_TRUE(covers.ok());
            ASSERT_EQ(covers->size(), 1) << "the unused picture was deleted, not packed";
            EXPECT_EQ(covers->first().name, u"cover_a.png"_s);
            EXPECT_EQ(covers->first().data, "picture-a");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Global::getCoverImagePath() + u"unused.png"_s));
    EXPECT_FALSE(QFileInfo::exists(current->documents() + u"Pennova/backups"_s))
        << "the work folder is the run's own, not a folder of the storage folder";
}

TEST_F(BackupArchiveTest, TheDocumentWritesItsKeysInOrderWithTextHeadersAndNullPlatformLists)
{
    auto written = BackupUtil::localBackup();
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    const auto entries = entriesOf(*written);
    ASSERT_EQ(entries.size(), 1) << "no picture: the document alone";
    const QByteArray text = entries.first().data;
    EXPECT_FALSE(text.contains('\n')) << "compact";

    const QStringList expected{
        "backupVersion", "appVersion", "settingUpdateTime", "rootFilePath", "books", "chapters", "juan",
        "minGanWords", "fastEditChars", "fastEditWords", "fastEditWordsOfBook", "webHelpers", "toolBars",
        "countData", "fuBi", "cardTypes", "cards", "timelineTypes", "timelines", "timelineEvents", "relations",
        "relationNodes", "relationLinks", "minds", "mindTypes", "mindNodes", "notes", "customTextColors",
        "customBgColors", "autoReplaces", "settings", "settingIOS", "settingPC", "settingAndroid"};
    EXPECT_EQ(topLevelKeys(text), expected);

    const QJsonObject doc = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(doc.value("backupVersion"), QJsonValue("2"));
    EXPECT_TRUE(doc.value("appVersion").isString());
    // The numeric headers are written as JSON text, so a document with the number 0 here would not
    // match.
    EXPECT_EQ(doc.value("settingUpdateTime"), QJsonValue("0"));
    EXPECT_EQ(doc.value("rootFilePath").toString(), current->documents());
    // Positions 4 to 29 run from books to autoReplaces, the 26 record lists. With an empty store
    // each is still an array and not null. A key added before or among them moves these bounds.
    for (qsizetype i = 4; i < 30; ++i)
        EXPECT_TRUE(doc.value(expected.at(i)).isArray()) << expected.at(i).toStdString();
    EXPECT_TRUE(doc.value("settingIOS").isNull());
    EXPECT_TRUE(doc.value("settingAndroid").isNull());
}

TEST_F(BackupArchiveTest, TheSettingListsHave63Or67SharedRowsAnd7DesktopRowsSpeltAsTheFormatSays)
{
    struct Case {
        const char* what;
        bool bgPic;
        qsizetype sharedRows;
    };
    // The switch for background pictures accounts for the four extra rows: 63 + 4 = 67.
    for (const Case& c : {Case{"background pictures not exported", false, 63}, Case{"background pictures exported", true, 67}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteSpUtil::setBackupBgPic(c.bgPic).ok());
        const auto shared = BackupUtil::getCommonSetting();
        EXPECT_EQ(shared.size(), c.sharedRows);
        EXPECT_EQ(shared.first(), (SettingEntity{u"sp_key_of_webdav_url"_s, 0, u"https://dav.jianguoyun.com/dav/"_s}));
        EXPECT_EQ(shared.at(1), (SettingEntity{u"sp_key_of_webdav_username"_s, 0, std::nullopt})) << "unset: null";
        EXPECT_EQ(shared.last(), (SettingEntity{u"line_color_follow"_s, 1, u"true"_s}));
        // Secrets must not leave the device, so no exported key may contain pwd or token,
        // whichever way the switch is set.
        for (const auto& row : shared)
            EXPECT_FALSE(row.key->contains(u"pwd"_s) || row.key->contains(u"token"_s)) << row.key->toStdString();
    }
    ASSERT_TRUE(WriteSpUtil::setCharSpacing(2.5).ok());
    const auto pc = BackupUtil::getPCSetting();
    // Fatal because the checks below read rows by position.
    ASSERT_EQ(pc.size(), 7);
    EXPECT_EQ(pc.at(0), (SettingEntity{u"sp_key_of_write_line_spacing_ios"_s, 4, u"14.0"_s})) << "a whole real keeps its point";
    EXPECT_EQ(pc.at(1), (SettingEntity{u"sp_key_of_write_char_spacing_ios"_s, 4, u"2.5"_s}));
    EXPECT_EQ(pc.at(4), (SettingEntity{u"edit_action_menus"_s, 0, std::nullopt}));
    EXPECT_EQ(pc.at(5), (SettingEntity{u"edit_action_menus_is_reverse"_s, 1, u"true"_s}));

    const QByteArray rowText = SettingEntity{u"k"_s, 2, u"5"_s}.toJson().toJson();
    EXPECT_EQ(rowText, R"({"key":"k","type":"2","value":"5"})") << "the type as decimal text";
}

TEST_F(BackupArchiveTest, EveryRecordTypeTravelsThroughTheDocumentUnchanged)
{
    BackupEntity out;
    qint64 seed = 1;
    BackupEntity::forEachRecordList(out, [&](const char*, auto& list) {
        using R = typename std::decay_t<decltype(list)>::value_type::value_type;
        // The callback receives an optional list, so the record type is two value_type steps down.
        // Seeds run from 1 to 26 and from 51 to 76, so no two records anywhere in the document are
        // filled from the same seed.
        list = QList<R>{filledRecord<R>(seed), filledRecord<R>(seed + 50)};
        ++seed;
    });
    out.settingUpdateTime = 1733900000123LL;
    out.rootFilePath = u"D:\\写作\\"_s;
    // The second row has neither key, type nor value, which shows that nulls survive the trip as
    // nulls.
    out.settings = QList<SettingEntity>{{u"a"_s, 1, u"true"_s}, {std::nullopt, std::nullopt, std::nullopt}};

    auto in = BackupEntity::fromJsonText(out.toJson());
    ASSERT_TRUE(in.ok()) << in.error().toStdString();
    EXPECT_EQ(in->settingUpdateTime, 1733900000123LL);
    EXPECT_EQ(in->rootFilePath, out.rootFilePath);
    EXPECT_EQ(in->settings, out.settings);
    // This list was never filled, so it must come back absent and not as an empty list.
    EXPECT_FALSE(in->settingPC.has_value());
    int lists = 0;
    BackupEntity::forEachRecordList(*in, [&](const char* key, const auto& list) {
        SCOPED_TRACE(key);
        ++lists;
        // A fatal assertion inside the lambda leaves only this call of it, so the remaining lists
        // are still visited and counted.
        ASSERT_TRUE(list.has_value());
        std::optional<std::decay_t<decltype(list)>> sent;
        BackupEntity::forEachRecordList(out, [&](const char* outKey, const auto& outList) {
            // The inner walk finds the sent list with the same key. The assignment compiles only
            // when both lists hold the same record type, hence the compile-time test; the key is
            // compared as well, so that type alone does not decide the match. The result is an
            // optional around an optional list: the outer one tells whether the key was found.
            if constexpr (std::is_same_v<std::decay_t<decltype(outList)>, std::decay_t<decltype(list)>>) {
                if (QByteArray(outKey) == key)
                    sent = outList;
            }
        });
        ASSERT_TRUE(sent.has_value());
        ASSERT_EQ(list->size(), (*sent)->size());
        for (qsizetype i = 0; i < list->size(); ++i)
            EXPECT_TRUE(rowOf(list->at(i)) == rowOf((*sent)->at(i))) << "record " << i;
    });
    // Without this count the test would pass even if the walk visited no list at all.
    EXPECT_EQ(lists, 26);
}

TEST_F(BackupArchiveTest, TheLocalArchiveFolderKeepsTheNewest20ByModificationTime)
{
    const QString folder = BackupUtil::localArchiveFolder();
    // The two sides of the limit: 20 files all stay, and with 21 exactly one has to go.
    for (int n : {20, 21}) {
        SCOPED_TRACE(n);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // Each file is one second newer than the one before, starting a day back. File 0, named
        // 100.zip, is the oldest and so the first to be pruned.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        for (int i = 0; i < n; ++i) {
            // Names that sort against their age: the prune goes by time, not by name.
            const QString path = folder + u"%1.zip"_s.arg(100 - i);
            writeBytes(path, "x");
            QFile f(path);
            // Qt sets a file's time only through an open file.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(start.addSecs(i), QFileDevice::FileModificationTime));
        }
        BackupUtil::pruneLocalArchives(folder);
        const QStringList left = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(left.size(), 20);
        EXPECT_EQ(left.contains(u"100.zip"_s), n == 20) << "the oldest goes only past 20";
    }
}

// The cover is used by a book and present on disk, so nothing but the switches can keep it out of
// the archive.
TEST_F(BackupArchiveTest, NoCoverArchiveWhenBothPictureSwitchesAreOff)
{
    WriteBookBox book{.id = 12, .name = u"书"_s};
    book.picUrl = u"c.png"_s;
    ASSERT_TRUE(dao::box<WriteBookBox>().put(book).ok());
    writeBytes(Global::getCoverImagePath() + u"c.png"_s, "c");
    ASSERT_TRUE(WriteSpUtil::setBackupCover(false).ok());
    ASSERT_TRUE(WriteSpUtil::setBackupBgPic(false).ok());
    auto written = BackupUtil::localBackup();
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(entriesOf(*written).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Global::getCoverImagePath() + u"c.png"_s)) << "a used cover stays";
}

TEST_F(BackupArchiveTest, ACoverNamedInsideABackgroundsNameIsInTheArchive)
{
    // Covers on, background pictures off: only covers travel.
    ASSERT_TRUE(WriteSpUtil::setBackupCover(true).ok());
    ASSERT_TRUE(WriteSpUtil::setBackupBgPic(false).ok());
    // Pictures must be told apart by whole file name. A test by containment would take the cover
    // a.png for the background banana.png and leave it out, or take blue_sea.png for sea.png. In
    // the last case the setting is a Windows path whose final part is night1.jpg, and the cover
    // 1.jpg must not match that either.
    const struct {
        const char* what;
        const char* key;
        QString setting;   // what the background setting holds
        QString picture;   // the background picture's file
        QString cover;     // a book's cover
    } cases[] = {
        {"nominal: the cover's name ends the night picture's", "sp_key_of_write_bg_pic_night", u"banana.png"_s, u"banana.png"_s, u"a.png"_s},
        {"nominal: the day picture's name ends the cover's", "sp_key_of_write_bg_pic_day", u"sea.png"_s, u"sea.png"_s, u"blue_sea.png"_s},
        {"robustness: the default picture's name inside the cover's", "sp_key_of_def_bg_pic", u"def.png"_s, u"def.png"_s, u"def.png.png"_s},
        {"a setting holding another device's path", "sp_key_of_write_bg_pic_night", u"C:\\Users\\me\\Pennova\\cover\\night1.jpg"_s, u"night1.jpg"_s, u"1.jpg"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Global::getCoverImagePath();
        // All cases share one device, so folder, books and background settings are emptied first;
        // otherwise an earlier case's pictures would count too.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ASSERT_TRUE(dao::box<WriteBookBox>().removeAll().ok());
        for (const char* key : {"sp_key_of_write_bg_pic_night", "sp_key_of_write_bg_pic_day", "sp_key_of_def_bg_pic"})
            ASSERT_TRUE(RvSpUtil::remove(QLatin1String(key)).ok());
        ASSERT_TRUE(RvSpUtil::setString(QLatin1String(c.key), c.setting).ok());
        WriteBookBox book{.id = 12, .name = u"书"_s};
        book.picUrl = c.cover;
        ASSERT_TRUE(dao::box<WriteBookBox>().put(book).ok());
        writeBytes(folder + c.cover, "cover");
        writeBytes(folder + c.picture, "background");
        // The question is asked with a full local path, although the setting holds a bare name or
        // another device's path.
        EXPECT_TRUE(BackupUtil::isBgPic(folder + c.picture));
        EXPECT_FALSE(BackupUtil::isBgPic(folder + c.cover));

        // The stamp counts whole seconds, so the clock moves by 1,000,000 microseconds to give the
        // next archive a name of its own.
        ctx.micros += 1'000'000;  // a new stamp, a new archive
        auto written = BackupUtil::localBackup();
        ASSERT_TRUE(written.ok()) << written.error().toStdString();
        QStringList packed;
        for (const auto& entry : entriesOf(*written)) {
            if (!entry.name.endsWith(u"_cover.zip"_s))
                continue;
            auto covers = platform::archive::readZipBytes(entry.data);
            ASSERT_TRUE(covers.ok());
            for (const auto& cover : *covers)
                packed << cover.name;
        }
        EXPECT_EQ(packed, QStringList{c.cover});
        EXPECT_TRUE(QFileInfo::exists(folder + c.picture)) << "a background picture in use stays";
    }
}

TEST(BackupArchiveNameRule, OnlyBareStampNamesAreArchives)
{
    struct Row {
        const char* name;
        bool archive;
    };
    // The rule covers the whole name. The row with a line break at its end matters because a
    // regular expression's $ may also match just before a final line break, and the rows with a
    // folder or a letter in front need the start to be fixed as well.
    const Row rows[] = {
        {"2024_03_05_14_07_09.zip", true},
        {"2024_03_05_14_07_09.ZIP", false},
        {"2024_03_05_14_07_9.zip", false},
        {"2024_03_05_14_07_09.zip.part", false},
        {"2024_03_05_14_07_09.zip\n", false},
        {"2024_03_05_14_07_09_cover.zip", false},
        {"../2024_03_05_14_07_09.zip", false},
        {"x2024_03_05_14_07_09.zip", false},
        {"2024-03-05-14-07-09.zip", false},
        {"notes.txt", false},
        {"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BackupArchiveName::isArchiveName(QString::fromUtf8(row.name)), row.archive) << row.name;
    EXPECT_FALSE(BackupArchiveName::isArchiveName(u"２０２４_03_05_14_07_09.zip"_s)) << "full-width digits";
    // Names that are no archive are dropped, and the rest can be ordered as text: every part of
    // the stamp is zero-padded and goes from year down to second.
    EXPECT_EQ(BackupArchiveName::newestFirst({u"2024_01_01_00_00_00.zip"_s, u"junk.zip"_s, u"2025_01_01_00_00_00.zip"_s}),
              (QStringList{u"2025_01_01_00_00_00.zip"_s, u"2024_01_01_00_00_00.zip"_s}));
}
