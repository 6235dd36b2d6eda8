// Record helpers: count texts, previews, cover paths, colours, card lists, copies and sensitive
// words.
#include "app/database/tables/card_type_box.h"
#include "app/database/tables/record_helpers.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace record_helpers_test {

using namespace RecordHelpers;

// A preferences store of its own for each test.
class RecordHelpersTest : public ::testing::Test {
protected:
    // The preferences live in a temporary folder, so a setting made by one test cannot change the
    // count text or cover of another.
    void SetUp() override { ASSERT_TRUE(RvGlobal::init(folder.path()).ok()); }
    void TearDown() override { RvGlobal::reset(); }
    QTemporaryDir folder;
};

TEST_F(RecordHelpersTest, CountTextFollowsTheCountPreference)
{
    // The two counts differ, so the text shows which was used: 1200 from charCount by default,
    // 1000 from textCount once the preference is 2.
    WriteChapterBox chapter;
    chapter.charCount = 1200;
    chapter.textCount = 1000;
    WriteBookBox book;
    book.charCount = 3520;
    WriteJuanBox juan;
    juan.textCount = 7;
    EXPECT_EQ(getCount(chapter), QStringLiteral("1200字"));
    EXPECT_EQ(getCount(book), QStringLiteral("3520字"));
    ASSERT_TRUE(WriteSpUtil::setTextCountShowType(2).ok());
    EXPECT_EQ(getCount(chapter), QStringLiteral("1000字"));
    EXPECT_EQ(getCount(juan), QStringLiteral("7字"));
    // A display the caller holds wins over the stored one.
    EXPECT_EQ(getCount(chapter, 1), QStringLiteral("1200字"));
    EXPECT_EQ(getCount(chapter, 0), QStringLiteral("1000字"));
}

TEST(RecordHelpers, Previews)
{
    WriteChapterBox c;
    // The limit is 200 units: a text of exactly 200 comes back whole, and the 201st is cut off
    // without an ellipsis.
    c.content = QString(200, u'字');
    EXPECT_EQ(getPreview(c), c.content);
    c.content += u'尾';
    EXPECT_EQ(getPreview(c), QString(200, u'字'));

    // The word starts at 300 in a text of 300 + 2 + 148 = 450 units, so 150 units are left, fewer
    // than a full preview of 200.
    const QString long_ = QString(300, u'a') + QStringLiteral("关键") + QString(148, u'b');
    c.content = long_;
    EXPECT_EQ(getPreviewSearch(c, QStringLiteral("关键")), QStringLiteral("...") + long_.mid(300))
        << "found 150 units before the end: the rest of the text";
    EXPECT_EQ(getPreviewSearch(c, QStringLiteral("不在")), long_) << "absent word: the whole content";
    EXPECT_EQ(getPreviewSearch(c, QString()), long_.left(200)) << "empty word: from the start";
    // A match at position 0 cuts nothing off in front, so there is no leading ellipsis and the
    // first 200 of the 304 units are returned.
    c.content = QStringLiteral("关键在前") + QString(300, u'x');
    EXPECT_EQ(getPreviewSearch(c, QStringLiteral("关键")), c.content.left(200));
    // Even five skipped units are replaced by the three dots; the preview starts exactly at the
    // word.
    c.content = QStringLiteral("01234关键");
    EXPECT_EQ(getPreviewSearch(c, QStringLiteral("关键")), QStringLiteral("...关键"));
}

TEST_F(RecordHelpersTest, CoverPaths)
{
    const QString folder = QStringLiteral("/data/cover/");
    WriteBookBox phone;
    // A path written on another device is useless here, so only its last part is joined to the
    // local folder. The call also changes the record: picUrl holds the bare name afterwards.
    phone.picUrl = QStringLiteral("/storage/emulated/0/x/cover/a.jpg");
    EXPECT_EQ(getBgPicUrl(phone, folder), folder + QStringLiteral("a.jpg"));
    EXPECT_EQ(phone.picUrl, QStringLiteral("a.jpg"));

    WriteBookBox plain;
    plain.picUrl = QStringLiteral("b.png");
    EXPECT_EQ(getBgPicUrl(plain, folder), folder + QStringLiteral("b.png"));

    WriteBookBox none;
    // Without a cover the default picture from the preferences is used, and with neither set the
    // result is empty rather than the bare folder.
    EXPECT_EQ(getBgPicUrl(none, folder), QString());
    ASSERT_TRUE(RvSpUtil::setString(QStringLiteral("sp_key_of_def_bg_pic"), QStringLiteral("def.jpg")).ok());
    EXPECT_EQ(getBgPicUrl(none, folder), folder + QStringLiteral("def.jpg"));
}

TEST_F(RecordHelpersTest, RegressionSyncedCoverNamesStayInsideTheCoverFolder)
{
    const QString folder = QStringLiteral("/data/cover/");
    // Only the part after the last slash or backslash is kept, so "sub/../x.png" becomes "x.png".
    // A name of ".." leaves nothing to use and gives an empty path instead of the parent folder.
    const std::pair<const char*, const char*> cases[] = {
        {"../../etc/passwd", "/data/cover/passwd"},
        {"..\\..\\secret.txt", "/data/cover/secret.txt"},
        {"..", ""},
        {"sub/../x.png", "/data/cover/x.png"},
        {"/abs/path/y.png", "/data/cover/y.png"},
    };
    for (const auto& [picUrl, expected] : cases) {
        WriteBookBox book;
        book.picUrl = QString::fromUtf8(picUrl);
        EXPECT_EQ(getBgPicUrl(book, folder), QString::fromUtf8(expected)) << picUrl;
    }
}

TEST(RecordHelpers, ColoursAndPosition)
{
    TextColorBox text;
    text.colorString = QStringLiteral("#FF0000");
    // A colour of six digits has no alpha and is read as opaque, hence the leading FF.
    EXPECT_EQ(toColor(text).rgba(), 0xFFFF0000u);
    BgColorBox bg;
    // Text that is no colour falls back to opaque white instead of an invalid QColor.
    bg.colorString = QStringLiteral("nonsense");
    EXPECT_EQ(toColor(bg).rgba(), 0xFFFFFFFFu);

    RelationNodeBox node;
    EXPECT_EQ(toTextColor(node).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(toBgColor(node).rgba(), 0xFF2196F3u);
    // With eight digits the first pair is the alpha, so 80 stays in front. The unreadable
    // background returns to the same blue that an unset one gives.
    node.textColor = QStringLiteral("#80112233");
    node.bgColor = QStringLiteral("#zz");
    EXPECT_EQ(toTextColor(node).rgba(), 0x80112233u);
    EXPECT_EQ(toBgColor(node).rgba(), 0xFF2196F3u);
    node.dx = -12;
    node.dy = 40;
    EXPECT_EQ(position(node), QPointF(-12, 40));
}

TEST(RecordHelpers, CardAttrsReadTheCustomAttributes)
{
    CardBox card;
    EXPECT_TRUE(attrs(card).isEmpty()) << "null";
    card.customAttrs = QStringLiteral("not json");
    EXPECT_TRUE(attrs(card).isEmpty());
    // Written with the entity's own writer, so the reader is checked against the form that is
    // really stored, with the order of the attributes kept.
    card.customAttrs = CardAttrEntity::toJsonString({{"年龄", "十八"}, {"武器", "剑"}});
    EXPECT_EQ(attrs(card), (QList<CardAttrEntity>{{"年龄", "十八"}, {"武器", "剑"}}));
    EXPECT_EQ(attrs(copyTo(card)), attrs(card)) << "a copied card keeps its attributes";
}

TEST(RecordHelpers, CardAliasAndTags)
{
    CardBox card;
    EXPECT_TRUE(alias(card).isEmpty());
    card.aliasName = QString();
    EXPECT_TRUE(alias(card).isEmpty());
    // The text is split at each bar and empty parts are kept, so the closing bar yields a third,
    // empty alias. An alias without text gives an empty list, not a list with one empty entry.
    card.aliasName = QStringLiteral("阿甲|小甲|");
    EXPECT_EQ(alias(card), (QStringList{"阿甲", "小甲", ""}));
    // Tags are not trimmed: the outer spaces stay part of the first and last tag, and the double
    // bar gives an empty one between them.
    card.labels = QStringLiteral(" a||b ");
    EXPECT_EQ(tags(card), (QStringList{" a", "", "b "}));
}

TEST(RecordHelpers, CopiesTakeNewIdsAndTimesAndLeaveOutWhatIsNotCopied)
{
    // The clock stands still for the whole test, so distinct ids cannot come from passing time.
    // The record times are in milliseconds, hence micros / 1000.
    qint64 micros = 1'750'000'000'123'456;
    ToolsClock::Override clock([&] { return micros; });

    TimeLineEventBox event;
    event.id = 5;
    event.events = QStringLiteral("事件");
    event.bgColorString = QStringLiteral("#FF000000");
    event.bgColorValue = 9;
    event.textColorString = QStringLiteral("#FFFFFFFF");
    event.textColorValue = 8;
    event.isDelete = 1;
    const auto e = copyTo(event);
    // At least the clock value, not equal to it, because ids handed out earlier may already have
    // taken that number.
    EXPECT_GE(e.id, micros);
    // A copied event loses its text colour but keeps its background colour, and a deleted source
    // gives a live copy.
    EXPECT_EQ(e.textColorString, std::nullopt);
    EXPECT_EQ(e.textColorValue, 0);
    EXPECT_EQ(e.bgColorString, event.bgColorString);
    EXPECT_EQ(e.bgColorValue, 9);
    EXPECT_EQ(e.isDelete, 0);
    EXPECT_EQ(e.createTime, micros / 1000);

    TimeLineBox timeline;
    timeline.header = QStringLiteral("头");
    timeline.footer = QStringLiteral("尾");
    timeline.chapterId = 3;
    // The header and footer stay behind, while the link to the chapter is carried over.
    const auto t = copyTo(timeline, QStringLiteral("副本"), QStringLiteral("备注"));
    EXPECT_EQ(t.header, std::nullopt);
    EXPECT_EQ(t.footer, std::nullopt);
    EXPECT_EQ(t.chapterId, 3);
    EXPECT_EQ(t.name, QStringLiteral("副本"));
    EXPECT_NE(t.id, e.id);

    RelationBox relation;
    relation.canvasDx = 4;
    const auto r = copyTo(relation, QStringLiteral("图"));
    const auto r2 = copyTo(relation, QStringLiteral("图"));
    EXPECT_GE(r.id, micros) << "a copied graph takes its id from the id allocator";
    EXPECT_NE(r.id, r2.id) << "two copies in the same millisecond get distinct ids";
    EXPECT_EQ(r.canvasDx, 4);

    CardBox card;
    card.aliasName = QStringLiteral("a|b");
    card.isDelete = 1;
    const auto c = copyTo(card);
    EXPECT_EQ(c.aliasName, card.aliasName);
    EXPECT_EQ(c.isDelete, 0);

    MindMapBox map;
    map.rootNodeId = 77;
    const auto m = copyTo(map, QStringLiteral("新图"), std::nullopt);
    // The copy still names the source's root node, so code that gives the copied nodes new ids has
    // to set this one as well.
    EXPECT_EQ(m.rootNodeId, 77);
    EXPECT_EQ(m.remark, std::nullopt);

    MindMapNodeBox node;
    node.content = QStringLiteral("节点");
    node.level = 4;
    node.children.append(std::make_shared<MindMapNodeBox>());
    // The three numbers are the new id, parent and map. The level starts again at 1, whatever the
    // source had.
    const auto n = copyTo(node, 100, 200, 300);
    EXPECT_EQ(n.id, 100);
    EXPECT_EQ(n.pid, 200);
    EXPECT_EQ(n.mapId, 300);
    EXPECT_EQ(n.level, 1);
    ASSERT_EQ(n.children.size(), 1);
    // The child pointers are shared, not cloned, so a change made to a child through the copy also
    // shows in the source.
    EXPECT_EQ(n.children.first().get(), node.children.first().get()) << "the copy walks the source's children";
}

TEST(RecordHelpers, SensitiveWordsDecodeStrictly)
{
    WriteMinGanWordBox word;
    word.value = QString::fromLatin1(QStringLiteral("敏感词").toUtf8().toBase64());
    EXPECT_EQ(getMindGanWord(word), QStringLiteral("敏感词"));
    // Bad input must give null rather than the part that could be decoded. The cases cover
    // characters outside the Base64 alphabet and an equals sign that is not at the end.
    for (const char* bad : {"not base64!", "5pWP5oSf6K+N=x", "//79", "中文"}) {
        word.value = QString::fromUtf8(bad);
        EXPECT_EQ(getMindGanWord(word), std::nullopt) << bad;
    }
}

TEST(RecordHelpers, RegressionMarkPatternIgnoresTheSyncedPattern)
{
    FuBiBox mark;
    mark.relativeContent = QStringLiteral("他(终于)回到了故乡的小院");
    mark.relativeRegular = QStringLiteral("(a+)+$"); // catastrophic backtracking if it were compiled
    // The pattern is built from relativeContent alone; relativeRegular has no influence on it.
    const QRegularExpression re = markPattern(mark);
    ASSERT_TRUE(re.isValid());
    EXPECT_EQ(re.pattern(), Tools::getRegularFromContent(mark.relativeContent));
    // The brackets of the mark match literally, and a line break and two added characters between
    // its parts do not stop the match.
    EXPECT_TRUE(re.match(QStringLiteral("前文。他(终于)\n悄悄回到了故乡的小院。")).hasMatch());
    EXPECT_FALSE(re.match(QString(40, u'a') + u'!').hasMatch());
}

// A mark over more than about 65,500 characters built a repeat above the engine's largest count,
// and one holding a lone surrogate a pattern the engine refuses: either way the mark silently
// never matched. The first now compiles; the second is found by a literal search.
TEST(RecordHelpers, LongMarksAndMarksWithALoneSurrogateAreStillFound)
{
    // Eight units, the third index holding a low surrogate with no high one before it. The length
    // is passed to QString explicitly because the array has no terminator.
    const QChar lone[] = {QChar(0x4E00), QChar(0x4E8C), QChar(0xDC00), QChar(0x4E09), QChar(0x56DB),
                          QChar(0x4E94), QChar(0x516D), QChar(0x4E03)};
    struct Row {
        const char* name;
        QString marked;
        bool compiles;
    } rows[] = {
        {"70,000 characters", QStringLiteral("开头") + QString(70000, u'长') + QStringLiteral("结尾"), true},
        {"more than two largest repeats", QStringLiteral("开头") + QString(140000, u'长') + QStringLiteral("结尾"), true},
        {"a lone surrogate", QString(lone, 8), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FuBiBox mark;
        mark.relativeContent = row.marked;
        EXPECT_EQ(markPattern(mark).isValid(), row.compiles) << markPattern(mark).errorString().toStdString();
        const QString chapter = QStringLiteral("前文") + row.marked + QStringLiteral("后文");
        // The range is a start and a length: the two characters in front put the start at 2, and
        // the length equals the marked text, for example 8 for the surrogate row. The result must
        // be the same whether or not the pattern compiles.
        EXPECT_EQ(findMark(mark, chapter), (MarkRange{2, row.marked.size()}));
        EXPECT_EQ(findMark(mark, QStringLiteral("别的章节")), std::nullopt);
    }
}

TEST(RecordHelpers, DiagnosticText)
{
    CardTypeBox type;
    type.id = 3;
    type.name = QStringLiteral("人物");
    // Fields that were not set are printed with their 0 rather than left out.
    EXPECT_EQ(toString(type), QStringLiteral("CardTypeBox{id: 3, name: 人物, bookId: 0, sortIndex: 0, createTime: 0, updateTime: 0}"));
}

} // namespace record_helpers_test
