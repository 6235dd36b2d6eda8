// Reading and importing another device's archive: the lenient document reader, the settings
// restore, what a good archive brings, and hostile or broken archives that must change nothing.
#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/tables/record_json.h"
#include "app/network/entity/backup_entity.h"
#include "app/utils/backup/backup_import.h"
#include "app/utils/backup_util.h"
#include "backup_test_fixture.h"
#include "platform/archive/zip_archive.h"
#include "support/raw_zip.h"

#include <QJsonDocument>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace backup_import_test {

using platform::objectstore::Row;

// Every row of the 26 synced kinds, by kind, in id order: "the store is as it was".
std::vector<std::vector<Row>> storeSnapshot()
{
    std::vector<std::vector<Row>> all;
    // Stays empty; it only lends forEachRecordList its list types, from which the record type of
    // each box is taken.
    BackupEntity shape;
    BackupEntity::forEachRecordList(shape, [&](const char*, auto& list) {
        using R = typename std::decay_t<decltype(list)>::value_type::value_type;
        std::vector<Row> rows;
        auto stored = dao::box<R>().getAll();
        EXPECT_TRUE(stored.ok());
        // A failed read is recorded as a test failure and leaves the kind empty here, instead of
        // reading a result that is not there.
        if (stored.ok()) {
            for (const R& record : *stored)
                rows.push_back(platform::objectstore::Query<R>::encode(record));
        }
        // Relies on the id being the first encoded column and an integer; std::get throws for any
        // other type.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return std::get<qint64>(a.front()) < std::get<qint64>(b.front());
        });
        // Kinds without rows are added too, so the same position means the same kind in every
        // snapshot.
        all.push_back(std::move(rows));
    });
    return all;
}

QByteArray documentText(const char* json) { return QByteArray(json); }

// Builds archives for BackupImport to read. Archives are put together from raw entries, so a test
// can include names, links and documents that a normal backup does not contain, and the document
// helpers give it one new book, id 500, plus whatever members the test adds. The import gets the
// archive's name apart from its path, since the name decides which document entry is expected
// inside.
class BackupImportTest : public BackupTest {
protected:
    // An archive named `name` in the temporary folder holding the entries given.
    QString archive(const QString& name, const QList<RawZipEntry>& entries)
    {
        // A folder of its own below the temporary one, so that a test can clear all its archives
        // in one step.
        const QString path = current->tmp() + u"/in/"_s + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeRawZip(path, entries);
        return path;
    }
    // The JSON form of a complete record.
    template <class R>
    static QByteArray json(const R& record)
    {
        return RecordJson::toJson(record).toJson();
    }
    static QByteArray bookJson(qint64 id, const QString& name, std::optional<QString> picUrl = std::nullopt)
    {
        WriteBookBox book{.id = id, .updateTime = 5, .name = name};
        book.picUrl = picUrl;
        return json(book);
    }
    // A document with one new book and the given extra JSON members.
    static QByteArray docWithBook(const QByteArray& extra = {})
    {
        // The settings time is far above any this device holds in these tests, so settings in the
        // document are due to be restored. If they are not, the archive was refused and not merely
        // judged old. Extra members follow the book list after a comma and must be given without
        // one.
        return R"({"backupVersion":"2","settingUpdateTime":"99999999999999","books":[)" + bookJson(500, u"新书"_s) + "]"
            + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
    }
};

} // namespace backup_import_test

using namespace backup_import_test;

TEST(BackupDocumentReading, HeadersAndListsAreReadLeniently)
{
    struct Row {
        const char* what;
        const char* json;
        std::optional<qint64> version;
        std::optional<qint64> settingTime;
        std::optional<QString> root;
    };
    // In the raw strings the doubled backslashes are JSON escapes, in the expected text they are
    // C++ escapes; both mean single ones. A number must be readable as a whole: "12a" gives null
    // and not 12, while the real 2.9 gives 2.
    const Row rows[] = {
        {"nominal: text headers", R"({"backupVersion":"2","settingUpdateTime":"17","rootFilePath":"C:\\d\\"})", 2, 17, u"C:\\d\\"_s},
        {"a number reads as the text did", R"({"backupVersion":2,"settingUpdateTime":17})", 2, 17, std::nullopt},
        {"a real is truncated, a flag is 1", R"({"backupVersion":2.9,"settingUpdateTime":true})", 2, 1, std::nullopt},
        {"unreadable text is null", R"({"backupVersion":"two","settingUpdateTime":"12a"})", std::nullopt, std::nullopt, std::nullopt},
        {"a number as the root is its text", R"({"rootFilePath":5})", std::nullopt, std::nullopt, u"5"_s},
        {"nothing at all", R"({})", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto doc = BackupEntity::fromJsonText(row.json);
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        EXPECT_EQ(doc->backupVersion, row.version);
        EXPECT_EQ(doc->settingUpdateTime, row.settingTime);
        EXPECT_EQ(doc->rootFilePath, row.root);
    }

    // Null and absent both leave the list without a value, but an empty array is a list with no
    // rows, and the two must stay distinguishable.
    auto lists = BackupEntity::fromJsonText(R"({"books":null,"juan":[],"settings":[{"key":"k","type":"1","value":true},{"type":1}]})");
    ASSERT_TRUE(lists.ok());
    EXPECT_FALSE(lists->books.has_value()) << "null reads like absent";
    EXPECT_FALSE(lists->chapters.has_value());
    ASSERT_TRUE(lists->juan.has_value());
    EXPECT_TRUE(lists->juan->isEmpty());
    ASSERT_EQ(lists->settings->size(), 2);
    EXPECT_EQ(lists->settings->at(0), (SettingEntity{u"k"_s, 1, u"true"_s})) << "type as text, value as a flag";
    EXPECT_EQ(lists->settings->at(1), (SettingEntity{std::nullopt, 1, std::nullopt}));
}

TEST(BackupDocumentReading, AnUnreadableListMakesTheWholeDocumentUnreadable)
{
    // The leniency shown for headers ends at the lists: a list of the wrong kind, an element that
    // is no object or an id that is no number fails the whole document, so no part of it can be
    // imported.
    const char* bad[] = {
        R"({"books":{}})",
        R"({"books":[1]})",
        R"({"books":[{"id":"not a number","name":"x"}]})",
        R"({"settingPC":"x"})",
        R"({"settings":[7]})",
        R"([1,2])",
        "not json",
        "",
    };
    for (const char* json : bad) {
        auto doc = BackupEntity::fromJsonText(json);
        ASSERT_FALSE(doc.ok()) << json;
        // Only the start of the message is fixed, which leaves room for detail after it.
        EXPECT_TRUE(doc.error().startsWith(u"备份文件内容无法读取"_s)) << doc.error().toStdString();
    }
}

TEST_F(BackupImportTest, RestoringSettingsFollowsTheTableAndWritesOnlyExportedKeys)
{
    const QString phoneRoot = u"/storage/emulated/0"_s;
    struct Row {
        const char* what;
        SettingEntity row;
        QJsonValue stored;  // undefined: the key is not written
    };
    // Stored beforehand so that the row with the null value has something to remove.
    ASSERT_TRUE(RvSpUtil::setString(u"sp_key_of_webdav_username"_s, u"old"_s).ok());
    // All rows are restored in one call, so they also act on each other: tts_enable is first set
    // to true as a flag, and the later row with the same key but a text type must leave it so.
    // Flags are true only for the exact text "true". The phone path loses everything up to its
    // last part and becomes a.png.
    const Row rows[] = {
        {"a flag", {u"sp_key_of_tts_enable"_s, 1, u"true"_s}, QJsonValue(true)},
        {"TRUE in capitals is false", {u"sp_key_of_auto_show_keyboard"_s, 1, u"TRUE"_s}, QJsonValue(false)},
        {"an integer", {u"sp_key_of_chapter_sort_type"_s, 2, u"-3"_s}, QJsonValue(qint64(-3))},
        {"code 3 is an integer too", {u"sp_key_of_write_text_count_show_type"_s, 3, u"2"_s}, QJsonValue(qint64(2))},
        {"a real", {u"sp_key_of_write_char_spacing_ios"_s, 4, u"2.5"_s}, QJsonValue(2.5)},
        {"a phone path becomes the bare name", {u"mind1_bg_color_dark"_s, 0, phoneRoot + u"/Pennova/cover/a.png"_s}, QJsonValue(u"a.png"_s)},
        {"other text unchanged", {u"edit_action_menus"_s, 0, u"1,2,3"_s}, QJsonValue(u"1,2,3"_s)},
        {"a null value removes", {u"sp_key_of_webdav_username"_s, 0, std::nullopt}, QJsonValue(QJsonValue::Null)},
        {"code 5 is ignored", {u"line_color_follow"_s, 5, u"false"_s}, QJsonValue(QJsonValue::Undefined)},
        {"a type that does not fit the key", {u"sp_key_of_tts_enable"_s, 0, u"x"_s}, QJsonValue(true)},
        {"background rows need the switch", {u"sp_key_of_write_bg_pic_day"_s, 0, u"d.png"_s}, QJsonValue(QJsonValue::Undefined)},
        {"never a password", {u"sp_key_of_webdav_pwd"_s, 0, u"pw"_s}, QJsonValue(QJsonValue::Undefined)},
        {"never a device id", {u"device_id"_s, 0, u"other"_s}, QJsonValue(QJsonValue::Undefined)},
        {"never a font", {u"sp_key_of_custom_font_name"_s, 0, u"../x.ttf"_s}, QJsonValue(QJsonValue::Undefined)},
        {"never a drive token", {u"sp_key_of_aliyun_disk_access_token"_s, 0, u"t"_s}, QJsonValue(QJsonValue::Undefined)},
        {"no key", {std::nullopt, 1, u"true"_s}, QJsonValue(QJsonValue::Undefined)},
    };
    QList<SettingEntity> list;
    for (const Row& row : rows)
        list.append(row.row);
    // Success is expected although several rows are not taken: an unknown type code, a key outside
    // the export or a row without a key is passed over and is no error.
    ASSERT_TRUE(BackupUtil::restoreSetting(list, phoneRoot).ok());
    auto* prefs = RvGlobal::preferences();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // There is no key to look up; this row only had to leave the call successful.
        if (!row.row.key)
            continue;
        if (row.stored.isUndefined()) {
            if (QByteArray(row.what) == "code 5 is ignored" || QByteArray(row.what).startsWith("never")
                || QByteArray(row.what).startsWith("background"))
                EXPECT_FALSE(prefs->contains(*row.row.key));
        } else if (row.stored.isNull()) {
            // A null value takes the key out of the preferences; it is not stored as null.
            EXPECT_FALSE(prefs->contains(*row.row.key));
        } else {
            EXPECT_EQ(prefs->value(*row.row.key), row.stored);
        }
    }

    // With the switch on, the background rows are restored.
    ASSERT_TRUE(WriteSpUtil::setBackupBgPic(true).ok());
    // With no root given, a bare file name is kept as it is.
    ASSERT_TRUE(BackupUtil::restoreSetting(QList<SettingEntity>{{u"sp_key_of_write_bg_pic_day"_s, 0, u"d.png"_s}}, {}).ok());
    EXPECT_EQ(RvSpUtil::getString(u"sp_key_of_write_bg_pic_day"_s), u"d.png"_s);
    // The import compares the archive's settings time with this one. A restore that set it to the
    // current time would make this device look newer than the archive it had just taken.
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), 0) << "a restore stamps no settings change";
}

TEST_F(BackupImportTest, ARowThatDoesNotParseWritesNoRowAtAll)
{
    // The raw bytes of the file are compared, so any write that changes it is noticed, not just
    // one to the keys below.
    const QByteArray before = preferencesFile();
    // Three ways to fail: text after an integer, a real beyond the range of a double (about
    // 1.8e308), and a word that is not accepted as a real.
    for (const SettingEntity& bad : {SettingEntity{u"sp_key_of_chapter_sort_type"_s, 2, u"12a"_s},
                                     SettingEntity{u"sp_key_of_write_line_spacing_ios"_s, 4, u"1e400"_s},
                                     SettingEntity{u"sp_key_of_write_line_spacing_ios"_s, 4, u"NaN"_s}}) {
        // The good row stands first, so code that wrote each row as soon as it was parsed would
        // already have stored it. All rows have to be parsed before the first is written.
        const QList<SettingEntity> list{{u"sp_key_of_tts_enable"_s, 1, u"true"_s}, bad};
        auto restored = BackupUtil::restoreSetting(list, {});
        ASSERT_FALSE(restored.ok()) << bad.value->toStdString();
        EXPECT_TRUE(restored.error().contains(*bad.key));
        EXPECT_FALSE(RvGlobal::preferences()->contains(u"sp_key_of_tts_enable"_s)) << "the row before it is not written either";
        EXPECT_EQ(preferencesFile(), before);
    }
}

TEST_F(BackupImportTest, AGoodArchiveBringsRecordsCoversAndNewerSettings)
{
    // The writing device.
    WriteBookBox book{.id = 1, .updateTime = 10, .name = u"甲书"_s};
    book.picUrl = u"cover1.png"_s;
    ASSERT_TRUE(dao::box<WriteBookBox>().put(book).ok());
    WriteJuanBox volume{.id = 2, .updateTime = 10, .bookId = 1, .name = u"第一卷"_s};
    ASSERT_TRUE(dao::box<WriteJuanBox>().put(volume).ok());
    // Three chapters for three outcomes: one in a volume that travels with it, one outline entry
    // that needs no volume, and one whose volume 999 exists on neither device.
    WriteChapterBox chapter{.id = 3, .updateTime = 10, .bookId = 1, .juanId = 2, .name = u"第一章"_s, .content = u"正文"_s};
    WriteChapterBox outline{.id = 4, .updateTime = 10, .bookId = 1, .name = u"大纲"_s, .isGang = true};
    WriteChapterBox lost{.id = 5, .updateTime = 10, .bookId = 1, .juanId = 999, .name = u"无卷"_s};
    QList<WriteChapterBox> chapters{chapter, outline, lost};
    ASSERT_TRUE(dao::box<WriteChapterBox>().putMany(chapters).ok());
    writeBytes(Global::getCoverImagePath() + u"cover1.png"_s, "cover-bytes");
    ASSERT_TRUE(WriteSpUtil::setTtsEnable(true).ok());  // stamps the settings time
    ctx.setLocal(QDate(2025, 4, 1), QTime(8, 0, 0));
    auto written = BackupUtil::localBackup();
    ASSERT_TRUE(written.ok()) << written.error().toStdString();

    BackupDevice& other = addDevice();
    // From here on the store, the preferences and the picture folder are those of the second
    // device, while the written path still points into the first one's folder.
    use(other);
    auto imported = BackupImport::importArchive(QFileInfo(*written).fileName(), *written);
    ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
    EXPECT_EQ(dao::box<WriteBookBox>().get(1).value()->name, u"甲书"_s);
    EXPECT_TRUE(dao::box<WriteChapterBox>().get(3).value().has_value());
    EXPECT_TRUE(dao::box<WriteChapterBox>().get(4).value().has_value()) << "an outline entry of a known book";
    // A chapter without its volume is left out and does not fail the import, which has already
    // been reported as successful above.
    EXPECT_FALSE(dao::box<WriteChapterBox>().get(5).value().has_value()) << "its volume is nowhere";
    EXPECT_EQ(readBytes(Global::getCoverImagePath() + u"cover1.png"_s), "cover-bytes");
    EXPECT_TRUE(WriteSpUtil::getTtsEnable()) << "the archive's settings are newer";
    // Looks for leftovers by the prefix of the folder the import unpacks into.
    EXPECT_EQ(QDir(current->tmp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(u"import-"_s), QStringList{})
        << "the unpack folder is gone";
}

TEST_F(BackupImportTest, SettingsAreRestoredWhenTheArchivesAreAsNewAndNotWhenOlder)
{
    struct Case {
        const char* what;
        qint64 archiveTime;
        bool restored;
    };
    for (const Case& c : {Case{"equal", 5000, true}, Case{"older", 4999, false}, Case{"newer", 5001, true}}) {
        SCOPED_TRACE(c.what);
        // Written below the level of WriteSpUtil, whose setter for this flag would also stamp the
        // settings time; the next line then sets the time the cases are measured against.
        ASSERT_TRUE(RvSpUtil::setBool(u"sp_key_of_tts_enable"_s, false).ok());
        ASSERT_TRUE(WriteSpUtil::setSettingUpdateTime(5000).ok());
        const QByteArray doc = R"({"settingUpdateTime":")" + QByteArray::number(c.archiveTime)
            + R"(","settings":[{"key":"sp_key_of_tts_enable","type":"1","value":"true"}]})";
        const QString path = archive(u"2025_01_01_00_00_00.zip"_s, {{"2025_01_01_00_00_00.json", doc}});
        auto imported = BackupImport::importArchive(u"2025_01_01_00_00_00.zip"_s, path);
        // An older archive is still a successful import; its settings are just not taken over.
        ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
        // The archive wins a tie: 5000 against 5000 restores, 4999 does not.
        EXPECT_EQ(WriteSpUtil::getTtsEnable(), c.restored);
    }
}

TEST_F(BackupImportTest, APhoneArchiveLeavesBareCoverNames)
{
    const QByteArray doc = R"({"rootFilePath":"/storage/emulated/0","books":[)"
        + bookJson(7, u"手机书"_s, u"/storage/emulated/0/Pennova/cover/p.jpg"_s) + "]}";
    // The cover path starts with the document's own root, so the import can reduce
    // /storage/emulated/0/Pennova/cover/p.jpg to p.jpg, a name that holds on any device.
    const QString path = archive(u"2025_01_01_00_00_01.zip"_s, {{"2025_01_01_00_00_01.json", doc}});
    auto imported = BackupImport::importArchive(u"2025_01_01_00_00_01.zip"_s, path);
    ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
    EXPECT_EQ(dao::box<WriteBookBox>().get(7).value()->picUrl, u"p.jpg"_s);
}

TEST_F(BackupImportTest, HostileOrBrokenArchivesLeaveStoreAndPreferencesAsTheyWere)
{
    WriteBookBox mine{.id = 1, .updateTime = 10, .name = u"我的书"_s};
    ASSERT_TRUE(dao::box<WriteBookBox>().put(mine).ok());
    // The archives try to turn this flag on and to add book 500, so even a partly applied import
    // would show in the comparisons below.
    ASSERT_TRUE(RvSpUtil::setBool(u"sp_key_of_tts_enable"_s, false).ok());
    const QString name = u"2025_02_02_02_02_02.zip"_s;
    const QByteArray json = "2025_02_02_02_02_02.json";
    const QByteArray goodSettings = R"("settings":[{"key":"sp_key_of_tts_enable","type":"1","value":"true"}])";

    QByteArray bomb = docWithBook(goodSettings);
    // The blanks go right after the opening brace, where JSON allows them. The document stays
    // valid, so it can only be refused for its size once unpacked.
    bomb.insert(1, QByteArray(8 * 1024 * 1024, ' '));  // white space deflates past any sane ratio
    QByteArray goodArchiveBytes;
    {
        // Written to disk once to get the bytes of a complete archive, which the cut case then
        // halves.
        const QString path = archive(u"tmp-good.zip"_s, {{json, docWithBook(goodSettings)}});
        goodArchiveBytes = readBytes(path);
    }
    QByteArray hostileCovers;
    {
        // One entry has a harmless name. It must not reach the picture folder either, since a
        // single bad name refuses the whole archive.
        const QString path = archive(u"tmp-covers.zip"_s, {{"../../escape.png", "x"}, {"ok.png", "y"}});
        hostileCovers = readBytes(path);
    }

    struct Case {
        const char* what;
        QString fileName;
        // Called inside the loop, because the folder with the archives is removed before each
        // case.
        std::function<QString()> make;
        // The archive's own fault, so that no device ever merges it (else this device's trouble).
        bool unreadable = true;
    };
    const QList<Case> cases{
        {"an entry that climbs out", name, [&] { return archive(name, {{json, docWithBook(goodSettings)}, {"../evil.txt", "x"}}); }},
        {"an absolute entry", name, [&] { return archive(name, {{json, docWithBook(goodSettings)}, {"/tmp/evil.txt", "x"}}); }},
        {"a symbolic link", name, [&] { return archive(name, {{json, docWithBook(goodSettings)}, {"link", "/etc/passwd", true}}); }},
        {"a compression bomb", name, [&] { return archive(name, {{json, bomb}}); }},
        {"a cut archive", name, [&] {
             const QString path = current->tmp() + u"/in/"_s + name;
             // A ZIP file keeps its directory of entries at the end, so the first half alone has
             // lost it.
             writeBytes(path, goodArchiveBytes.left(goodArchiveBytes.size() / 2));
             return path;
         }},
        {"not a ZIP at all", name, [&] {
             const QString path = current->tmp() + u"/in/"_s + name;
             // Begins with the signature of a ZIP entry, so a look at the first bytes would not be
             // enough to refuse it.
             writeBytes(path, "PK\x03\x04 garbage");
             return path;
         }},
        {"renamed after writing", u"2025_02_02_02_02_03.zip"_s, [&] { return archive(u"2025_02_02_02_02_03.zip"_s, {{json, docWithBook(goodSettings)}}); }},
        {"not an archive name", u"evil.zip"_s, [&] { return archive(u"evil.zip"_s, {{"evil.json", docWithBook(goodSettings)}}); }},
        {"a document that is no JSON", name, [&] { return archive(name, {{json, "{\"books\":[{"}}); }},
        {"a list that is no list", name, [&] { return archive(name, {{json, docWithBook(R"("juan":{"id":1})")}}); }},
        {"a record of the wrong kind", name, [&] { return archive(name, {{json, docWithBook(R"("juan":[{"id":"x"}])")}}); }},
        {"a setting that does not parse", name, [&] {
             // The first setting is valid and the second is not, so neither the settings nor the
             // book that comes before them may be kept.
             return archive(name, {{json, docWithBook(R"("settings":[{"key":"sp_key_of_tts_enable","type":"1","value":"true"},{"key":"sp_key_of_chapter_sort_type","type":"2","value":"9x"}])")}});
         }},
        {"hostile names in the cover archive", name, [&] {
             // The document is good and the fault sits in the inner archive, so the covers have to
             // be checked before any record is merged.
             return archive(name, {{json, docWithBook(goodSettings)}, {"2025_02_02_02_02_02_cover.zip", hostileCovers}});
         }},
        {"a missing file", name, [&] { return current->tmp() + u"/in/none/"_s + name; }, false},
    };
    // Taken after the setup above and compared after each case; one set of snapshots is enough
    // because no case may change anything.
    const auto storeBefore = storeSnapshot();
    const QByteArray prefsBefore = preferencesFile();
    const QStringList coversBefore = QDir(Global::getCoverImagePath()).entryList(QDir::Files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(current->tmp() + u"/in"_s).removeRecursively();
        const QString path = c.make();
        auto imported = BackupImport::importArchive(c.fileName, path);
        ASSERT_FALSE(imported.recordsMerged());
        EXPECT_EQ(imported.isUnreadable(), c.unreadable);
        EXPECT_FALSE(imported.error().isEmpty());
        EXPECT_TRUE(storeSnapshot() == storeBefore);
        EXPECT_EQ(preferencesFile(), prefsBefore);
        EXPECT_EQ(QDir(Global::getCoverImagePath()).entryList(QDir::Files), coversBefore);
        // The import unpacks in a folder directly below the temporary one, so an entry named
        // ../evil.txt would land here if its name were followed.
        EXPECT_FALSE(QFileInfo::exists(current->tmp() + u"/evil.txt"_s));
        EXPECT_FALSE(QFileInfo::exists(current->root + u"/escape.png"_s));
    }

    // The same document in a sound archive is taken: each case above failed for its own fault.
    QDir(current->tmp() + u"/in"_s).removeRecursively();
    auto sound = BackupImport::importArchive(name, archive(name, {{json, docWithBook(goodSettings)}}));
    ASSERT_TRUE(sound.ok()) << sound.error().toStdString();
    // Book and flag both arrive, which also shows that the two values watched above do change when
    // an import goes through.
    EXPECT_TRUE(dao::box<WriteBookBox>().get(500).value().has_value());
    EXPECT_TRUE(WriteSpUtil::getTtsEnable());
}

TEST_F(BackupImportTest, AStoreFailurePartWayRollsBackTheRecordsAndTheSettings)
{
    ASSERT_TRUE(RvSpUtil::setBool(u"sp_key_of_tts_enable"_s, false).ok());
    const auto storeBefore = storeSnapshot();
    const QByteArray prefsBefore = preferencesFile();
    // Notes merge after books: a refused note write comes when the book is already written.
    sqlite3* db = nullptr;
    // A second connection to the same database file. SQLite expects the file name in UTF-8.
    ASSERT_EQ(sqlite3_open(QDir(current->dir("store")).filePath(u"data.db"_s).toUtf8().constData(), &db), SQLITE_OK);
    // The trigger is stored in the database itself, so it also fires for the application's own
    // connection. ABORT undoes just the failing statement and leaves the transaction open, so
    // taking back the book written earlier is up to the import.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER fail_notes BEFORE INSERT ON NoteBox BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closed before the import starts, so this connection cannot hold a lock on the database.
    sqlite3_close(db);

    const QString name = u"2025_03_03_03_03_03.zip"_s;
    // The document holds book 500, note 77 and a newer setting: the book is accepted, the note is
    // refused, and the setting shows whether preferences were touched after all.
    const QString path = archive(name, {{"2025_03_03_03_03_03.json",
                                         docWithBook(R"("notes":[)" + json(NoteBox{.id = 77, .updateTime = 1}) + R"(],"settings":[{"key":"sp_key_of_tts_enable","type":"1","value":"true"}])")}});
    auto imported = BackupImport::importArchive(name, path);
    ASSERT_FALSE(imported.recordsMerged());
    EXPECT_FALSE(imported.isUnreadable()) << "the store's failure is no fault of the archive";
    // The snapshot reads rows only, so the added trigger does not count as a difference.
    EXPECT_TRUE(storeSnapshot() == storeBefore) << "the book merged before the failure is rolled back";
    // The archive's settings time is the newer one, so an unchanged file means the settings were
    // held back or undone because the records failed.
    EXPECT_EQ(preferencesFile(), prefsBefore);
}
