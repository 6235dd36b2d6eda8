/*
 * Checks how TXT and ZIP files become books, volumes, chapters and outline items. The first tests
 * cut and normalise strings without a store; the later ones run whole imports against the store of
 * DaoTest, with input files in a temporary folder. An import has two stages, a reading that turns
 * the file into a plan and a storing that writes the plan, and a few tests call one stage
 * directly. Tests of failing imports seed the store, take a snapshot, run the import and require
 * an identical snapshot afterwards.
 */
#include "app/utils/import_util.h"

#include "app/extention/extension.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/write_day_record_box.h"
#include "app/utils/write_count_util.h"
#include "support/gbk_text.h"
#include "support/raw_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;
using TxtChapter = ImportUtil::TxtChapter;
using TitleRules = ImportUtil::TitleRules;

// GoogleTest uses this to show a chapter when a comparison fails. Only title and body are printed,
// so counts and bodyUtf8 do not appear in the message.
void PrintTo(const ImportUtil::TxtChapter& c, std::ostream* os)
{
    *os << "{" << c.title.toStdString() << " | " << c.body.toStdString() << "}";
}

namespace {

// ---- Cutting a text into chapters ------------------------------------------------------------

struct SplitCase {
    const char* what;
    QString text;
    TitleRules rules;
    // No value means that no pattern found a usable title, which differs from an empty list;
    // importTxtBook then makes one chapter of the whole text.
    std::optional<QList<TxtChapter>> expected;
};

// One pattern wins for the whole text and the others are not mixed in, which is why the ten-sign
// line leaves 第1章 inside a body. A title starts where 第 stands, not at the start of its line: in
// 他是第一个走进了这个章台的人 seven characters lie between 第 and 章, so the book rule (up to ten) cuts there and
// leaves 他是 in the previous body, while the volume rule (up to five) does not.
TEST(ImportUtilSplit, FirstUsablePatternCutsTitlesAndTrimmedBodies)
{
    const QList<SplitCase> cases{
        {"nominal: 第N章 lines; the preface is not imported; later paragraphs keep their indent",
         u"序言不导入\n第1章 开端\n　　天亮了。\n　　出门。\n第2章 转折\n　　下雨了。\n"_s, TitleRules::Book,
         QList<TxtChapter>{{u"第1章 开端"_s, u"天亮了。\n　　出门。"_s}, {u"第2章 转折"_s, u"下雨了。"_s}}},
        {"nominal: === lines as the TXT export writes them; the title is the text between the marks",
         u"《书》\n\n=== 第1章 开端 ===\n　　天亮了。\n\n\n===第2章===\n　　下雨了。\n"_s, TitleRules::Book,
         QList<TxtChapter>{{u"第1章 开端"_s, u"天亮了。"_s}, {u"第2章"_s, u"下雨了。"_s}}},
        {"nominal: Chapter lines",
         u"Chapter 1 Start\nText one\nChapter 2\nText two"_s, TitleRules::Book,
         QList<TxtChapter>{{u"Chapter 1 Start"_s, u"Text one"_s}, {u"Chapter 2"_s, u"Text two"_s}}},
        {"edge: a line of ten = signs makes the === pattern usable for a book (title of four =)",
         u"==========\n前言\n第1章 开端\n正文"_s, TitleRules::Book,
         QList<TxtChapter>{{u"===="_s, u"前言\n第1章 开端\n正文"_s}}},
        {"edge: the same line alone does not count in a volume import",
         u"==========\n前言\n第1章 开端\n正文"_s, TitleRules::Juan,
         QList<TxtChapter>{{u"第1章 开端"_s, u"正文"_s}}},
        {"edge: once one === title is real, a line of = signs is a chapter too (volume)",
         u"===第3章 风起===\n甲\n=========\n乙"_s, TitleRules::Juan,
         QList<TxtChapter>{{u"第3章 风起"_s, u"甲"_s}, {u"==="_s, u"乙"_s}}},
        {"edge: 第 and 章 up to ten characters apart inside a sentence start a chapter (book)",
         u"第1章 起\n他是第一个走进了这个章台的人。\n后文"_s, TitleRules::Book,
         QList<TxtChapter>{{u"第1章 起"_s, u"他是"_s}, {u"第一个走进了这个章台的人。"_s, u"后文"_s}}},
        {"edge: a volume import allows only five characters between 第 and 章",
         u"第1章 起\n他是第一个走进了这个章台的人。\n后文"_s, TitleRules::Juan,
         QList<TxtChapter>{{u"第1章 起"_s, u"他是第一个走进了这个章台的人。\n后文"_s}}},
        {"edge: a last title without a line break stays in the body before it",
         u"第1章 开端\n正文\n第2章 结尾"_s, TitleRules::Book,
         QList<TxtChapter>{{u"第1章 开端"_s, u"正文\n第2章 结尾"_s}}},
        {"edge: trimming takes ideographic spaces and the byte-order mark",
         u"第1章 开端　\n\uFEFF　　正文　\n"_s, TitleRules::Book,
         QList<TxtChapter>{{u"第1章 开端"_s, u"正文"_s}}},
        {"edge: no title anywhere (book)", u"只有正文\n没有标题"_s, TitleRules::Book, std::nullopt},
        {"edge: no title anywhere (volume)", u"==========\n只有正文"_s, TitleRules::Juan, std::nullopt},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(ImportUtil::splitChapters(c.text, c.rules), c.expected) << c.what;
}

// The cutting as it was when every pattern ran over the whole text: the reference for looking
// only where a title can start.
std::optional<QList<TxtChapter>> splitByWholeTextSearch(const QString& text, TitleRules rules)
{
    // QChar::isSpace covers the ideographic space U+3000 but not the byte-order mark U+FEFF, so
    // that one is tested separately. The trimming works on a view and copies only the final
    // result.
    const auto trim = [](QStringView t) {
        const auto trimmable = [](QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; };
        while (!t.isEmpty() && trimmable(t.front()))
            t = t.sliced(1);
        while (!t.isEmpty() && trimmable(t.back()))
            t.chop(1);
        return t.toString();
    };
    // Multiline lets ^ and $ match at each line, which the === pattern needs. With
    // DotMatchesEverything a dot also takes a line break, so 第 and 章 may stand on different lines.
    // The Unicode option makes \s match the ideographic space.
    const auto options = QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption
                         | QRegularExpression::UseUnicodePropertiesOption;
    // The order is the priority. The last two patterns must end in a line break, so a title on an
    // unfinished last line is not found, whereas the === pattern ends with $ and needs none. The
    // dot counts whole characters, so one outside the basic plane uses up one of the ten or five
    // places, not two.
    const QString patterns[] = {u"^===\\s*(.+?)\\s*===\\s*$"_s,
                                rules == TitleRules::Book ? u"第.{1,10}章(.*?)\\n"_s : u"第.{1,5}章(.*?)\\n"_s,
                                u"Chapter.{1,30}?\\n"_s};
    for (int p = 0; p < 3; ++p) {
        struct Match {
            // Offsets into the text in UTF-16 units; a body runs from one match's end to the next
            // match's start.
            qsizetype start, end;
            QString title;
        };
        QList<Match> matches;
        for (auto it = QRegularExpression(patterns[p], options).globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // The === pattern takes its title from the group between the marks. The other two use
            // the whole match, whose closing line break the trimming removes.
            matches.append({m.capturedStart(), m.capturedEnd(), trim(m.capturedView(p == 0 ? 1 : 0))});
        }
        // This must come before the all_of check below, which is true for an empty list.
        if (matches.isEmpty())
            continue;
        // True for a title made only of = signs: ten signs give the title ==== once three are
        // taken off each end. The title is copied because remove changes the string it is called
        // on.
        const auto onlyEqualSigns = [&](const Match& m) { return trim(QString(m.title).remove(u'=')).isEmpty(); };
        // In a volume import a pure line of = signs is taken for a separator unless at least one
        // === title has real text. With 第3章 风起 present the pattern stays, and then a line of nine
        // signs becomes a chapter titled ===.
        if (rules == TitleRules::Juan && p == 0 && std::all_of(matches.begin(), matches.end(), onlyEqualSigns))
            continue;
        QList<TxtChapter> chapters;
        for (qsizetype i = 0; i < matches.size(); ++i) {
            // The last body runs to the end of the text. Nothing is appended for the text before
            // the first match, so a preface is dropped.
            const qsizetype end = i + 1 < matches.size() ? matches[i + 1].start : text.size();
            chapters.append({matches[i].title, trim(QStringView(text).sliced(matches[i].end, end - matches[i].end))});
        }
        return chapters;
    }
    return std::nullopt;
}

TEST(ImportUtilSplit, CuttingFindsWhatASearchOverTheWholeTextFinds)
{
    // Forty characters are more than any of the bounded gaps, yet they may follow 章, because the
    // rest of a title has no length limit.
    const QString far(40, u'文');
    const QString ext = u"\U00020000"_s;  // a character outside the basic plane: two units
    // Many samples sit on the limits. Nine and ten characters between 第 and 章 fit the book rule,
    // and four and five fit the volume rule. Nine extended characters plus a line break make ten,
    // and four plus a line break make five. For Chapter, thirty following characters fit and
    // thirty-one do not. Others cover two titles on one line, lone CR line ends and an unpaired
    // surrogate.
    const QString samples[] = {
        u"序言\n第1章 开端\n　　天亮了。\n第2章 转折\n　　下雨了。\n"_s,
        u"第1章 起\n他是第一个走进了这个章台的人。\n后文"_s,
        u"第\n章 跨行的标题\n正文\n第2章\n"_s,
        u"第1章第2章 一行两个\n正文\n"_s,
        u"第1章 第二部分\n正文\n"_s,
        u"第第1章\n正文\n"_s,
        u"第一二三四五六七八九章\n十个字\n第一二三四五六七八九十章\n十一个字\n第一二三四章\n五个\n第一二三四五章\n六个\n"_s,
        u"第"_s + ext.repeated(10) + u"章\n十个扩展字\n第"_s + ext.repeated(9) + u"一章\n"_s + u"第"_s + ext.repeated(11)
            + u"章\n"_s,
        u"第"_s + ext.repeated(9) + u"\n章 第十个字是换行\n正文\n第"_s + ext.repeated(4) + u"\n章\n第一二三四\n章\n"_s,
        u"第1章 没有换行"_s,
        u"第一章第二章"_s,
        u"第一章第二章\n"_s,
        u"第1章 开端\r正文\r第2章 结尾\r"_s,
        u"第1章 开端\r\n正文\r\n第2章 结尾\r\n"_s,
        u"\uFEFF第1章　开端　\n\n\n　　正文　\n\n第2章\n\n"_s,
        u"第1章 开端\n"_s + QChar(0xD800) + u"孤立的代理\n第2章\n"_s,
        u"第1章"_s + far + u"\n第章\n第1章\n"_s,
        u"正文第"_s,
        u"Chapter 1 Start\nText\nChapter\n\nChapter"_s + QString(30, u'x') + u"\nChapter"_s + QString(31, u'x') + u"\n"_s,
        u"Chapter"_s + ext + u"\nText\nChapterX"_s,
        u"=== 第1章 ===\n正文\n====\n正文二\n"_s,
        u"正文===不是标题===\n第1章\n正文\n"_s,
        u"==========\n前言\n第1章 开端\n正文"_s,
        u"===第3章 风起===\n甲\n=========\n乙"_s,
    };
    for (const QString& text : samples) {
        // Each sample runs under both rules, since a gap of six to ten characters is a title for a
        // book but not for a volume.
        for (const TitleRules rules : {TitleRules::Book, TitleRules::Juan}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(ImportUtil::splitChapters(text, rules), splitByWholeTextSearch(text, rules));
        }
    }
}

TEST(ImportUtilSplit, NamesAndNormalisation)
{
    EXPECT_EQ(ImportUtil::nameFromFileName(u"我的书.txt"_s), u"我的书"_s);
    EXPECT_EQ(ImportUtil::nameFromFileName(u"a.txt.b.txt"_s), u"a.b"_s) << "every .txt goes";
    EXPECT_EQ(ImportUtil::nameFromFileName(u"%E7%AC%AC1%E7%AB%A0.txt"_s), u"第1章"_s);
    // A percent sign is decoded only with two hex digits after it, and "of" is not such a pair.
    EXPECT_EQ(ImportUtil::nameFromFileName(u"50%off.txt"_s), u"50%off"_s) << "a stray % stays";
    EXPECT_EQ(ImportUtil::normalize(u"a\r\nb\rc\u0000d\n"_s), u"a\nb\rcd\n"_s) << "a lone CR stays";
}

// "\r\0\n" once came out as "\r\n": the NUL was removed after the line ends were replaced.
TEST(ImportUtilSplit, NormalisingLeavesNoWindowsLineEndBehindARemovedNul)
{
    // The lengths are given because fromUtf16 would otherwise stop at the first NUL. In the third
    // case removing the NUL leaves \r\r\n\n, and replacing each CR LF pair once would give \r\n\n,
    // which again holds a pair. The expected \n\n therefore needs the whole run of CRs before the
    // line break to go. In the last case no line break follows, so both CRs stay.
    const std::pair<QString, QString> cases[] = {
        {QString::fromUtf16(u"\r\0\n", 3), u"\n"_s},
        {QString::fromUtf16(u"a\r\0\0\nb", 6), u"a\nb"_s},
        {QString::fromUtf16(u"\r\r\0\n\n", 5), u"\n\n"_s},
        {QString::fromUtf16(u"\r\0x\r", 4), u"\rx\r"_s},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input.toStdString());
        const QString out = ImportUtil::normalize(input);
        EXPECT_EQ(out, expected);
        // These two checks state the rule itself, whatever the expected text of a case says: no CR
        // LF and no NUL may be left.
        EXPECT_FALSE(out.contains(u"\r\n"_s));
        EXPECT_FALSE(out.contains(QChar(0)));
    }
}

// ---- Imports into the store --------------------------------------------------------------------

class ImportUtilTest : public DaoTest {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        // The name may contain folders, as in unzip/import-other/…, and opening a file for writing
        // does not create them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The local QFile closes on return, which flushes the bytes, so the caller can read the
        // path at once.
        return path;
    }

    // Everything an import can write.
    struct Snapshot {
        std::vector<platform::objectstore::Row> books, juans, chapters, days, deletes;
        // Two snapshots are equal only if all five tables hold equal rows in the same order, so a
        // leftover day count or delete record shows up as well as a leftover book.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        return {allRows<WriteBookBox>(), allRows<WriteJuanBox>(), allRows<WriteChapterBox>(),
                allRows<WriteDayRecordBox>(), allRows<LocalDeleteRecordBox>()};
    }

    // Some data that must survive a failed import untouched.
    void seedStore() { must(WriteBookDao::addBook(u"旧书"_s, u"作者"_s, {}, {}, {}, 0)); }

    // The query filters by book alone, so trashed chapters and outline items are returned too.
    // Sorting by id puts the rows in the order the tests index them by, as the query itself asks
    // for no order.
    QList<WriteChapterBox> chaptersOf(qint64 bookId)
    {
        QList<WriteChapterBox> rows = must(box<WriteChapterBox>().query(WriteChapterBox_::bookId.equals(bookId)).find());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return rows;
    }

    WriteDayRecordBox today() { return must(WriteDayRecordDao::getTodayBox()); }

    // Only a path: nothing creates the folder here. An import makes it when needed, and the ZIP
    // tests check that it is gone afterwards.
    QString workFolder() const { return files.filePath(u"unzip"_s); }

    // A fresh folder for each test, deleted with its contents when the fixture is destroyed.
    QTemporaryDir files;
};

TEST_F(ImportUtilTest, TxtBookInUtf8OrGbkBecomesOneBookWithTheDefaultVolume)
{
    // One text covers several rules at once: a preface to drop, CR LF line ends, indents to trim
    // and a NUL inside 下雨了 that must vanish without splitting the word.
    const QString text = u"前言不导入\r\n第1章 开端\r\n　　天亮了。\r\n第2章 转折\r\n　　下\u0000雨了。\r\n"_s;
    const QList<std::pair<const char*, QByteArray>> encodings{{"UTF-8", text.toUtf8()}, {"GBK", toGbk(text)}};
    // The encoding name is used only for the trace. The import gets nothing but the bytes and must
    // tell UTF-8 from GBK by itself, with the same result for both.
    for (const auto& [encoding, bytes] : encodings) {
        SCOPED_TRACE(encoding);
        ctx.defaultAuthor = u"老王"_s;
        const qint64 pid = 77;
        const auto bookId = ImportUtil::importTxtBook(writeFile(u"我的书.txt"_s, bytes), pid);
        ASSERT_TRUE(bookId.ok()) << bookId.error().toStdString();

        const auto book = must(WriteBookDao::getBookById(*bookId));
        ASSERT_TRUE(book);
        EXPECT_EQ(book->name, u"我的书"_s);
        EXPECT_EQ(book->pid, pid);
        EXPECT_EQ(book->author, u"老王"_s);
        EXPECT_FALSE(book->isType);
        EXPECT_EQ(book->updateTime, 0);

        const QList<WriteJuanBox> juans = must(WriteJuanDao::getOnlyJuan(*bookId));
        ASSERT_EQ(juans.size(), 1);
        EXPECT_EQ(juans[0].name, u"默认分卷"_s);
        EXPECT_EQ(juans[0].sortIndex, 0);

        const QList<WriteChapterBox> chapters = chaptersOf(*bookId);
        ASSERT_EQ(chapters.size(), 2);
        const QStringList names{u"第1章 开端"_s, u"第2章 转折"_s};
        const QStringList contents{u"天亮了。"_s, u"下雨了。"_s};
        for (int i = 0; i < 2; ++i) {
            // Ids follow one another without a gap, so sorting by id also gives the order of the
            // chapters in the file.
            EXPECT_EQ(chapters[i].id, chapters[0].id + i) << "one block of ids";
            EXPECT_EQ(chapters[i].name, names[i]);
            EXPECT_EQ(chapters[i].content, contents[i]);
            EXPECT_EQ(chapters[i].juanId, juans[0].id);
            EXPECT_EQ(chapters[i].sortIndex, i);
            EXPECT_EQ(chapters[i].createTime, ctx.currentTimeMillis());
            EXPECT_EQ(chapters[i].updateTime, 0) << "imported chapters count as never edited";
            EXPECT_EQ(chapters[i].version, 0);
            // Both bodies have four characters, three words signs and a full stop; textCount
            // leaves the punctuation out and gives 3.
            EXPECT_EQ(chapters[i].charCount, 4);
            EXPECT_EQ(chapters[i].textCount, 3);
            EXPECT_FALSE(chapters[i].isGang);
            EXPECT_TRUE(chapters[i].enable);
            EXPECT_FALSE(chapters[i].lastEditedBy.has_value());
        }
        // Moves the test clock on by a second, so the createTime check of the second import cannot
        // pass with the time of the first.
        ctx.advanceMillis(1000);
    }
    // The day record adds up over both rounds: two imports of one book with two chapters each give
    // 2 and 4.
    EXPECT_EQ(today().createBookCount, 2);
    EXPECT_EQ(today().createChapterCount, 4);
}

TEST_F(ImportUtilTest, TxtWithoutTitlesBecomesOneChapterNamedAfterTheFile)
{
    // An empty file does not become an empty chapter: it gets two ideographic spaces as the first
    // indent, and lastSelection 2 is the position just after them. A chapter with text of its own
    // keeps lastSelection 0.
    const struct {
        const char* what;
        QString file;
        QByteArray bytes;
        QString name;
        QString content;
        qint64 lastSelection;
    } cases[] = {
        {"text without titles: the whole text trimmed", u"%E7%9F%AD%E7%AF%87.txt"_s,
         u"\n　　只有一段话。\n\n　　还有一段。\n"_s.toUtf8(), u"短篇"_s, u"只有一段话。\n\n　　还有一段。"_s, 0},
        {"empty file: the indentation", u"空.txt"_s, QByteArray(), u"空"_s, u"　　"_s, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bookId = ImportUtil::importTxtBook(writeFile(c.file, c.bytes), 0);
        ASSERT_TRUE(bookId.ok()) << bookId.error().toStdString();
        EXPECT_EQ(must(WriteBookDao::getBookById(*bookId))->name, c.name);
        const QList<WriteChapterBox> chapters = chaptersOf(*bookId);
        ASSERT_EQ(chapters.size(), 1);
        EXPECT_EQ(chapters[0].name, c.name);
        EXPECT_EQ(chapters[0].content, c.content);
        EXPECT_EQ(chapters[0].lastSelection, c.lastSelection);
        EXPECT_EQ(chapters[0].sortIndex, 0);
    }
}

TEST_F(ImportUtilTest, TxtThatCannotBeReadLeavesTheStoreAsItWas)
{
    seedStore();
    // Taken after seeding, so that an import which wiped the store would be noticed as well as one
    // that added rows.
    const Snapshot before = snapshot();
    const QString missing = files.filePath(u"不存在.txt"_s);
    const struct {
        const char* what;
        QString path;
        QString error;
    } cases[] = {
        {"neither UTF-8 nor GBK", writeFile(u"坏.txt"_s, QByteArray("\xD6\xD0\x81\x20\xFF\xFE第1章\n")),
         u"文件既不是 UTF-8 也不是 GBK 编码的文本"_s},
        {"a file that is not there", missing, u"无法读取文件："_s + QDir::toNativeSeparators(missing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto book = ImportUtil::importTxtBook(c.path, 0);
        ASSERT_FALSE(book.ok());
        EXPECT_EQ(book.error(), c.error);
        // The same file goes through the volume import, which must give the same reading error as
        // the book import. The ids 1 and 2 play no part in that error.
        const auto juan = ImportUtil::importTxtToJuan(u"坏.txt"_s, c.path, 1, 2);
        ASSERT_FALSE(juan.ok());
        EXPECT_EQ(juan.error(), c.error);
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(ImportUtilTest, StoreFailurePartWayLeavesTheStoreAsItWas)
{
    seedStore();
    const Snapshot before = snapshot();
    // The two files take different routes, one with a list of cut chapters and one with a single
    // chapter for the whole text; both must undo the book and volume already written.
    const QString titled = writeFile(u"书.txt"_s, u"第1章 开端\n甲\n第2章 转折\n乙\n"_s.toUtf8());
    const QString plain = writeFile(u"短篇.txt"_s, u"没有标题"_s.toUtf8());

    // The book and its volume are written before the chapters fail.
    failWritesTo("WriteChapterBox");
    EXPECT_FALSE(ImportUtil::importTxtBook(titled, 0).ok());
    EXPECT_FALSE(ImportUtil::importTxtBook(plain, 0).ok());
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(ImportUtilTest, TxtIntoAVolumeNumbersChaptersByTheirTitles)
{
    const qint64 bookId = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, u"第一卷"_s));
    // Five existing rows make the fallback number visible: a title without a number of its own is
    // expected to get 5.
    for (int i = 0; i < 5; ++i)
        must(WriteChapterDao::addChapter(bookId, juanId, ctx.nanoTime(), 0, false, false, u"旧"_s, u"x"_s, i));
    must(WriteChapterDao::moveToTrash(chaptersOf(bookId).last().id));  // still counts as a row

    // 第3章 and 第4章 get the sort indexes 3 and 4 from their titles. 插曲 has no number and gets 5, the
    // count of rows before the import with the trashed one included; the 第3章 added just before it
    // is not counted. So 插曲 sorts after 第4章 although it comes earlier in the file.
    const QString path = writeFile(u"卷.txt"_s, u"===第3章 风起===\n甲\n===插曲===\n乙\n===第4章 云涌===\n丙"_s.toUtf8());
    ASSERT_TRUE(ImportUtil::importTxtToJuan(u"卷.txt"_s, path, bookId, juanId).ok());
    // Skips the five older rows, which have the lower ids.
    QList<WriteChapterBox> added = chaptersOf(bookId).mid(5);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added[0].name, u"第3章 风起"_s);
    EXPECT_EQ(added[0].sortIndex, 3);
    EXPECT_EQ(added[1].name, u"插曲"_s);
    EXPECT_EQ(added[1].sortIndex, 5);
    EXPECT_EQ(added[2].name, u"第4章 云涌"_s);
    EXPECT_EQ(added[2].sortIndex, 4);
    EXPECT_EQ(added[1].content, u"乙"_s);
    EXPECT_EQ(added[2].juanId, juanId);

    // The file on disk is x.txt while the import is given another name, so the chapter name shows
    // which of the two is used.
    const QString plain = writeFile(u"x.txt"_s, u"  番外正文  "_s.toUtf8());
    ASSERT_TRUE(ImportUtil::importTxtToJuan(u"%E7%95%AA%E5%A4%96.txt"_s, plain, bookId, juanId).ok());
    const WriteChapterBox extra = chaptersOf(bookId).last();
    EXPECT_EQ(extra.name, u"番外"_s) << "named by the given file name, percent escapes decoded";
    EXPECT_EQ(extra.content, u"番外正文"_s);
    EXPECT_EQ(extra.juanId, juanId);
}

TEST_F(ImportUtilTest, TheReadingCountsAndEncodesEachChapterOnceAndTheStoreKeepsWhatItMade)
{
    // Chapters of uneven lengths, in all over two million units: the reading counts in more than
    // one stretch, whose borders fall inside runs of long and short chapters.
    const QString paragraph = u"　　夜色深沉，风吹过旧城墙😀，少年握紧了剑，说了一句OK 123。\n"_s;
    QString text;
    // Every seventh chapter has 4 paragraphs and the others have 1200 + 37c: chapter 6 has 1422,
    // chapter 7 has 4 and chapter 8 has 1496. A count credited to the wrong chapter would thus be
    // far off.
    for (int c = 1; c <= 60; ++c)
        text += u"第%1章 风起\n"_s.arg(c) + paragraph.repeated(c % 7 == 0 ? 4 : 1200 + 37 * c);
    // Guards the premise of the test: a shorter text might be counted in one stretch, and the
    // borders between stretches would go untested.
    ASSERT_GT(text.size(), 2'000'000);
    const QString path = writeFile(u"长夜.txt"_s, text.toUtf8());

    // Only the reading stage runs here, so the plan can be examined and changed before anything is
    // stored.
    const auto plan = ImportUtil::readTxtPlan(path, u"长夜.txt"_s, TitleRules::Book);
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    ASSERT_TRUE(plan->chapters);
    ASSERT_EQ(plan->chapters->size(), 60);
    qint64 chars = 0;
    qint64 words = 0;
    for (const TxtChapter& chapter : *plan->chapters) {
        SCOPED_TRACE(chapter.title.toStdString());
        ASSERT_TRUE(chapter.counts);
        // The reference is a direct count of the finished body, so a character lost or counted
        // twice at a border between stretches shows up. The emoji in each paragraph is a surrogate
        // pair, which such a border must not split.
        EXPECT_EQ(chapter.counts->chars, WriteTextCountUtil::charCount(chapter.body));
        EXPECT_EQ(chapter.counts->words, WriteTextCountUtil::textCount(chapter.body));
        EXPECT_EQ(chapter.bodyUtf8, chapter.body.toUtf8());
        chars += chapter.counts->chars;
        words += chapter.counts->words;
    }

    // What was made is what is stored; chapters given none are counted and converted by the store.
    ImportUtil::TxtPlan unprepared = *plan;
    // Clearing both fields makes the store do the work itself. Title and body stay, so the two
    // plans describe the same book.
    for (TxtChapter& chapter : *unprepared.chapters) {
        chapter.counts.reset();
        chapter.bodyUtf8.clear();
    }
    // Both plans must lead to identical rows, whether the counts came with the plan or were made
    // while storing. Each round creates a book of its own.
    for (const ImportUtil::TxtPlan& stored : {*plan, unprepared}) {
        const qint64 bookId = must(ImportUtil::storeTxtBook(stored, 0));
        const QList<WriteChapterBox> rows = chaptersOf(bookId);
        ASSERT_EQ(rows.size(), 60);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].charCount, plan->chapters->at(i).counts->chars);
            EXPECT_EQ(rows[i].textCount, plan->chapters->at(i).counts->words);
            EXPECT_EQ(rows[i].content, plan->chapters->at(i).body);
        }
        // The totals per book must match the sums over the chapters, so they cannot drift from the
        // rows.
        EXPECT_EQ(must(WriteChapterDao::charCountByBook(bookId)), chars);
        EXPECT_EQ(must(WriteChapterDao::textCountByBook(bookId)), words);
    }
}

// ---- ZIP files -------------------------------------------------------------------------------

TEST_F(ImportUtilTest, ZipFoldersBecomeBooksVolumesChaptersAndOutlineItems)
{
    const QString zip = files.filePath(u"books.zip"_s);
    // The depth of an entry decides what it becomes: the first folder is a book, a folder in it a
    // volume, a text file in the volume a chapter, and a text file directly in the book an outline
    // item. 第10章 is listed before 第1章 and 第2章 so that the order in the archive cannot produce the
    // expected order by chance.
    writeRawZip(zip, {
        {"作品A/", ""},
        {"作品A/分卷1/第10章.txt", "丙"},
        {"作品A/分卷1/第1章.txt", "　　第一行\r\n第二行\r\n"},
        {"作品A/分卷1/第2章.txt", toGbk(u"　　乙"_s)},
        {"作品A/分卷1/深/第9章.txt", "not read: a folder inside a volume"},
        {"作品A/大纲.txt", QByteArray("设定\r\n人物") + QByteArray(1, '\0')},
        {"作品A/notes.md", "not a text file"},
        {"__MACOSX/作品A/._大纲.txt", "\xFF\xFE\x00\x01 resource fork"},
        {"top.txt", "files at the top level are ignored"},
        {"%E4%BD%9C%E5%93%81B/%E5%88%86%E5%8D%B7/%E7%AC%AC1%E7%AB%A0.txt", "正文"},
        {"%E4%BD%9C%E5%93%81B/50%off.txt", ""},
    });
    ctx.defaultAuthor = u"老王"_s;
    const auto ids = ImportUtil::importZipBookIn(zip, 5, workFolder());
    ASSERT_TRUE(ids.ok()) << ids.error().toStdString();
    ASSERT_EQ(ids->size(), 2);

    // Folders in name order: "%E4…" sorts before "作品A".
    const auto bookB = must(WriteBookDao::getBookById(ids->at(0)));
    const auto bookA = must(WriteBookDao::getBookById(ids->at(1)));
    ASSERT_TRUE(bookA && bookB);
    // The sort uses the names as they stand in the archive and decoding comes later: by decoded
    // names 作品A would be first.
    EXPECT_EQ(bookA->name, u"作品A"_s);
    EXPECT_EQ(bookB->name, u"作品B"_s);
    EXPECT_EQ(bookA->pid, 5);
    EXPECT_EQ(bookA->author, u"老王"_s);

    const QList<WriteJuanBox> juansA = must(WriteJuanDao::getOnlyJuan(bookA->id));
    ASSERT_EQ(juansA.size(), 1);
    EXPECT_EQ(juansA[0].name, u"分卷1"_s);
    // Sets the sort order that getAllChapterByJuanId reads, so the positions below do not depend
    // on a default.
    ctx.sortType = 0;
    const QList<WriteChapterBox> chaptersA = must(WriteChapterDao::getAllChapterByJuanId(juansA[0].id, false));
    ASSERT_EQ(chaptersA.size(), 3);
    EXPECT_EQ(chaptersA[0].name, u"第1章"_s);
    EXPECT_EQ(chaptersA[0].content, u"　　第一行\r\n第二行\r\n"_s) << "volume chapters are taken as they are";
    EXPECT_EQ(chaptersA[1].name, u"第2章"_s);
    EXPECT_EQ(chaptersA[1].content, u"　　乙"_s) << "a GBK file";
    // Last although it is first in the archive; comparing names as plain text would put 第10章
    // before 第2章.
    EXPECT_EQ(chaptersA[2].name, u"第10章"_s);

    const QList<WriteChapterBox> outlineA = must(WriteChapterDao::getAllGang(bookA->id, 0));
    ASSERT_EQ(outlineA.size(), 1);
    EXPECT_EQ(outlineA[0].name, u"大纲"_s);
    // Both the CR and the trailing NUL of the source are gone, unlike in the volume chapters
    // above, which keep their CR LF.
    EXPECT_EQ(outlineA[0].content, u"设定\n人物"_s) << "outline text is normalised";
    // An outline item belongs to the book and to no volume, which is stored as juanId -1.
    EXPECT_EQ(outlineA[0].juanId, -1);
    EXPECT_TRUE(outlineA[0].isGang);

    const QList<WriteJuanBox> juansB = must(WriteJuanDao::getOnlyJuan(bookB->id));
    ASSERT_EQ(juansB.size(), 1);
    EXPECT_EQ(juansB[0].name, u"分卷"_s);
    const QList<WriteChapterBox> chaptersB = must(WriteChapterDao::getAllChapterByJuanId(juansB[0].id, false));
    ASSERT_EQ(chaptersB.size(), 1);
    EXPECT_EQ(chaptersB[0].name, u"第1章"_s);
    const QList<WriteChapterBox> outlineB = must(WriteChapterDao::getAllGang(bookB->id, 0));
    ASSERT_EQ(outlineB.size(), 1);
    EXPECT_EQ(outlineB[0].name, u"50%off"_s);
    // An empty outline file gets the same two-space indent as an empty TXT book.
    EXPECT_EQ(outlineB[0].content, u"　　"_s);

    EXPECT_EQ(must(WriteBookDao::count()), 2) << "no book from __MACOSX or the top-level file";
    EXPECT_EQ(today().createBookCount, 2);
    // Outline items count as chapters for the day: three chapters and one outline item in 作品A plus
    // one of each in 作品B make 6.
    EXPECT_EQ(today().createChapterCount, 6);
    EXPECT_FALSE(QFileInfo::exists(workFolder())) << "the unpacked files are removed";
}

TEST_F(ImportUtilTest, AReadingLeavesTheFolderOfAnotherReadingAlone)
{
    // A cancelled reading still finishing on its worker unpacks into the same work folder.
    const QString otherChapter = writeFile(u"unzip/import-other/作品/分卷/第1章.txt"_s, "乙");
    const QString zip = files.filePath(u"book.zip"_s);
    writeRawZip(zip, {{"作品/分卷/第1章.txt", "甲"}});

    const auto plan = ImportUtil::readZipPlan(zip, workFolder());
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    ASSERT_EQ(plan.value().size(), 1);
    EXPECT_EQ(plan.value().first().name, u"作品"_s);
    EXPECT_TRUE(QFileInfo::exists(otherChapter)) << "the other reading's files are still there";
    // Here the work folder itself must remain, because another reading still has files in it. It
    // may be removed only when it is empty, and a reading may delete only the folder it made.
    EXPECT_EQ(QDir(workFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"import-other"_s})
        << "this reading's own folder is gone";
}

TEST_F(ImportUtilTest, ZipWithVolumeFoldersAtTheTopMakesEachABook)
{
    const QString zip = files.filePath(u"v.zip"_s);
    // The first folder level is always the book, whatever its name. 分卷1 therefore becomes a book,
    // and its text file lies directly in the book and turns into an outline item, with no volume
    // created.
    writeRawZip(zip, {{"分卷1/第1章.txt", "甲"}, {"分卷2/第2章.txt", "乙"}});
    const auto ids = ImportUtil::importZipBookIn(zip, 0, workFolder());
    ASSERT_TRUE(ids.ok()) << ids.error().toStdString();
    ASSERT_EQ(ids->size(), 2);
    EXPECT_EQ(must(WriteBookDao::getBookById(ids->at(0)))->name, u"分卷1"_s);
    const QList<WriteChapterBox> outline = must(WriteChapterDao::getAllGang(ids->at(0), 0));
    ASSERT_EQ(outline.size(), 1);
    EXPECT_EQ(outline[0].name, u"第1章"_s);
    EXPECT_TRUE(must(WriteJuanDao::getOnlyJuan(ids->at(0))).isEmpty());
}

TEST_F(ImportUtilTest, BadOrHostileZipImportsNothingAndWritesNothingOutside)
{
    seedStore();
    const Snapshot before = snapshot();
    const QString garbage = writeFile(u"garbage.zip"_s, "this is not a zip file");
    const QString hostile = files.filePath(u"hostile.zip"_s);
    // The third field marks an entry as a symbolic link, with its content as the target. A valid
    // chapter comes first, so an import that stored entries as it met them would leave a trace in
    // the snapshot.
    writeRawZip(hostile, {{"作品/分卷/第1章.txt", "甲"}, {"../evil.txt", "escape"}, {"作品/link", "/etc", true}});
    const QString symlinkOnly = files.filePath(u"link.zip"_s);
    writeRawZip(symlinkOnly, {{"作品/分卷/第1章.txt", "甲"}, {"作品/分卷", "/tmp", true}});
    const QString flat = files.filePath(u"flat.zip"_s);
    // A top-level file and the __MACOSX folder both do not count, so no book folder is left and
    // the import reports that instead of succeeding with nothing.
    writeRawZip(flat, {{"第1章.txt", "甲"}, {"__MACOSX/作品/x.txt", "乙"}});
    const QString undecodable = files.filePath(u"bytes.zip"_s);
    // One unreadable chapter refuses the whole archive, although the chapter before it and the
    // outline file could be imported.
    writeRawZip(undecodable, {{"作品/分卷/第1章.txt", "甲"}, {"作品/分卷/第2章.txt", "\x81\x20\xFF"},
                              {"作品/大纲.txt", "设定"}});
    const QString badOutline = files.filePath(u"outline.zip"_s);
    writeRawZip(badOutline, {{"作品/大纲.txt", "\x81\x20\xFF"}});

    const struct {
        const char* what;
        QString zip;
        QString errorStart;
    } cases[] = {
        {"not a ZIP file", garbage, u"无法打开压缩包"_s},
        {"an entry that climbs out of the work folder", hostile, u"压缩包里有不安全的路径，已拒绝导入：../evil.txt"_s},
        {"a symbolic link", symlinkOnly, u"压缩包里有不安全的路径，已拒绝导入：作品/分卷"_s},
        {"no book folder", flat, ImportUtil::kNoBookFolder},
        {"a volume chapter in neither encoding", undecodable, u"作品/分卷/第2章.txt：文件既不是"_s},
        {"an outline file in neither encoding", badOutline, u"作品/大纲.txt：文件既不是"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ids = ImportUtil::importZipBookIn(c.zip, 0, workFolder());
        ASSERT_FALSE(ids.ok());
        // Only the start is compared; for the encoding cases it includes the path of the entry, so
        // the user can find the file to correct.
        EXPECT_TRUE(ids.error().startsWith(c.errorStart)) << ids.error().toStdString();
        EXPECT_TRUE(snapshot() == before);
        EXPECT_FALSE(QFileInfo::exists(workFolder()));
        // The two file checks complement each other: unpacked in a folder inside the work folder,
        // ../evil.txt would land in the work folder, and unpacked directly into the work folder it
        // would land here beside it.
        EXPECT_FALSE(QFileInfo::exists(files.filePath(u"evil.txt"_s)));
    }
}

TEST_F(ImportUtilTest, ZipStoreFailurePartWayLeavesTheStoreAsItWas)
{
    seedStore();
    const Snapshot before = snapshot();
    const QString zip = files.filePath(u"two.zip"_s);
    // Two books are needed to show that the import is undone as a whole: book A is complete by the
    // time B fails, and it must disappear too.
    writeRawZip(zip, {{"A/卷/第1章.txt", "甲"}, {"A/大纲.txt", "设定"}, {"B/卷/第1章.txt", "乙"}, {"B/卷/第2章.txt", "丙"}});
    // Book A is stored whole and book B half before its second chapter fails.
    failWritesWhere("WriteChapterBox", "$ROW.content = '丙'");
    const auto ids = ImportUtil::importZipBookIn(zip, 0, workFolder());
    ASSERT_FALSE(ids.ok());
    // The message leads with the place in the archive where storing failed, here the volume of
    // book B and not of book A.
    EXPECT_TRUE(ids.error().startsWith(u"B/卷/"_s)) << ids.error().toStdString();
    EXPECT_TRUE(snapshot() == before);
}

// A book ZIP that is a compression-ratio bomb (small on disk, one huge chapter inside) is refused
// from its headers with a message about the archive, before anything is unpacked or stored.
TEST_F(ImportUtilTest, ARatioBombZipIsRefusedEarlyAndStoresNothing)
{
    seedStore();
    const Snapshot before = snapshot();
    const QString zip = files.filePath(u"bomb.zip"_s);
    // 8 MiB is 8,388,608 letters, below the bound of ten million characters for a chapter, so the
    // length check of the next test cannot be what refuses this archive.
    writeRawZip(zip, {{"作品/分卷/第1章.txt", QByteArray(8 * 1024 * 1024, 'a')}, {"作品/大纲.txt", "设定"}});
    ASSERT_LT(QFileInfo(zip).size(), 64 * 1024) << "a ratio far past 200";
    const auto ids = ImportUtil::importZipBookIn(zip, 0, workFolder());
    ASSERT_FALSE(ids.ok());
    EXPECT_EQ(ids.error(), u"压缩包内的文件压缩比异常，可能是恶意文件"_s);
    EXPECT_TRUE(snapshot() == before);
    // The refusal comes from the headers, so no work folder may be left behind.
    EXPECT_FALSE(QFileInfo::exists(workFolder()));
}

// A chapter over the bound is refused with its own message wherever it comes from, and nothing is
// stored: the store can take no value that long, and the editor should not get one.
TEST_F(ImportUtilTest, AnOverLongChapterIsRefusedWithItsOwnMessageAndStoresNothing)
{
    seedStore();
    const Snapshot before = snapshot();
    // The real bound, through the whole import.
    const QString longBook =
        writeFile(u"长书.txt"_s, u"第1章 开端\n短短的正文在这里写着。\n第2章 长\n"_s.toUtf8() + QByteArray(ImportLimits::kDefaultMaxChapterChars + 1, 'a'));
    // Called without limits, so the default bound applies. The second chapter is one character
    // over it and the first is short, and the message must name the second one.
    const auto book = ImportUtil::importTxtBook(longBook, 0);
    ASSERT_FALSE(book.ok());
    EXPECT_EQ(book.error(), u"章节「第2章 长」过长（超过 1000 万字），无法导入"_s);
    EXPECT_TRUE(snapshot() == before);

    // A smaller bound for the other ways in.
    ImportLimits limits;
    // 20000 is written as 2 万 in the messages, which shows that the number comes from the limit in
    // use and is not fixed text.
    limits.maxChapterChars = 20000;
    // Exactly one character over the limit, to test the border itself.
    const QByteArray tooLong(20001, 'b');
    const QString untitled = writeFile(u"短篇.txt"_s, tooLong);
    const QString inZip = files.filePath(u"juan.zip"_s);
    writeRawZip(inZip, {{"作品/分卷/第1章.txt", "甲"}, {"作品/分卷/第2章.txt", tooLong}});
    const QString outlineZip = files.filePath(u"outline.zip"_s);
    writeRawZip(outlineZip, {{"作品/大纲.txt", tooLong}});
    // Gives an empty string when the reading succeeds, so a chapter that was wrongly accepted
    // fails the comparison instead of ending the test early.
    const auto textError = [&](const QString& path, TitleRules rules) {
        const auto plan = ImportUtil::readTxtPlan(path, StringExt::fileName(path), rules, nullptr, limits);
        return plan.ok() ? QString() : plan.error();
    };
    const auto zipError = [&](const QString& path) {
        const auto plan = ImportUtil::readZipPlan(path, workFolder(), nullptr, limits);
        return plan.ok() ? QString() : plan.error();
    };
    // The errors are produced while this table is built, so all four readings have run before the
    // loop starts. A text without titles is named after its file, and a ZIP chapter by its full
    // path in the archive without .txt.
    const struct {
        const char* what;
        QString error;
        QString expected;
    } cases[] = {
        {"a book without titles", textError(untitled, TitleRules::Book), u"章节「短篇」过长（超过 2 万字），无法导入"_s},
        {"a file into a volume", textError(untitled, TitleRules::Juan), u"章节「短篇」过长（超过 2 万字），无法导入"_s},
        {"a volume chapter of a ZIP", zipError(inZip), u"章节「作品/分卷/第2章」过长（超过 2 万字），无法导入"_s},
        {"an outline file of a ZIP", zipError(outlineZip), u"章节「作品/大纲」过长（超过 2 万字），无法导入"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error, c.expected);
    }
    // Checked once after both ZIP readings: a refused reading must clean up like a successful one.
    EXPECT_FALSE(QFileInfo::exists(workFolder()));
}

} // namespace
