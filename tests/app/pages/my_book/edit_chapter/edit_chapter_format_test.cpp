// The editor's copies of the format and theme preferences, and its highlight rules.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/utils/rich_editor.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

namespace {

// Stores preferences, marks and cards first, then opens a chapter and compares what the controller
// made of them. Format values and the chapter's figures are read at opening, so they must be
// stored before it. Theme values depend on the isNightMode hook, which can be set only once the
// controller exists, so those tests set the hook and call initTheme again. The highlight test
// builds the rules from the stored rows and runs them over a sample text.
class EditChapterFormatTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        id = addChapter(book, u"第1章"_s, u"正文"_s);
    }
    // The text each rule matches in `text`, rule by rule.
    static QList<QStringList> matchesOf(const QList<PatternStyle>& rules, const QString& text)
    {
        QList<QStringList> out;
        for (const PatternStyle& rule : rules) {
            QStringList found;
            // Collects each match in the text, whatever the rule's allMatches says. The list at
            // index i belongs to rule i and is empty if that rule finds nothing.
            auto it = rule.regExp.globalMatch(text);
            while (it.hasNext())
                found.append(it.next().captured());
            out.append(found);
        }
        return out;
    }
    qint64 book = 0;
    qint64 id = 0;
};

TEST_F(EditChapterFormatTest, WithNoPreferenceStoredTheEditorOpensWithTheDefaults)
{
    openChapter(id);
    const EditChapterState& s = controller->state;
    EXPECT_EQ(s.fontSize, 16);
    EXPECT_EQ(s.lineSpacing, 14);
    EXPECT_EQ(s.charSpacing, 2);
    EXPECT_EQ(s.paddingLeft, 20);
    EXPECT_EQ(s.paddingRight, 20);
    EXPECT_TRUE(s.gridLineEnable);
    EXPECT_EQ(s.editorWidthPercent, 1);
    EXPECT_EQ(s.autoScrollPercent, 0.15);
    EXPECT_EQ(s.textColor->rgba(), 0xFF000000);
    EXPECT_EQ(s.bgColor->rgba(), 0xFFFFFFFF);
    EXPECT_TRUE(s.isWhiteBg());
    // QColor keeps its channels as 16-bit integers, so the alpha read back need not equal 0.6
    // exactly. Passing the expected colour through the same helper gives both sides the same
    // rounding.
    EXPECT_EQ(s.hintColor->alphaF(), ThemeUtils::withOpacity(QColor(0xFF000000), 0.6).alphaF());
}

TEST_F(EditChapterFormatTest, APreferenceOfTheWrongTypeReadsAsItsDefault)
{
    // Text is stored under a key that is read as a number. "大" must give the default 16, not 0 and
    // not a failed opening.
    ASSERT_TRUE(RvSpUtil::setString(u"sp_key_of_write_font_size_edit_ios"_s, u"大"_s).ok());
    ASSERT_TRUE(RvSpUtil::setString(u"sp_key_of_grid_line_enable"_s, u"yes"_s).ok());
    openChapter(id);
    EXPECT_EQ(controller->state.fontSize, 16);
    EXPECT_TRUE(controller->state.gridLineEnable);
}

TEST_F(EditChapterFormatTest, NightReadsTheNightKeysAndTheDarkRatios)
{
    // The last argument selects the night set. Only night values are stored here, so the first
    // initTheme, run by day, must still show the default black and no picture.
    ASSERT_TRUE(WriteSpUtil::setTextColor(0xFF123456, true).ok());
    ASSERT_TRUE(WriteSpUtil::setBgColor(0xFF222222, true).ok());
    ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(u"https://example.com/bg.png"_s, true).ok());
    ASSERT_TRUE(RvSpUtil::setDouble(u"leftOnlinePicRatioDark"_s, 0.25).ok());
    bool night = false;
    openChapter(id);
    // The hook captures the variable by reference, so flipping it changes the mode, but the state
    // follows only at the next initTheme.
    controller->isNightMode = [&] { return night; };
    controller->initTheme();
    EXPECT_EQ(controller->state.textColor->rgba(), 0xFF000000);
    EXPECT_FALSE(controller->state.bgPic.has_value());
    night = true;
    controller->initTheme();
    EXPECT_EQ(controller->state.textColor->rgba(), 0xFF123456);
    EXPECT_TRUE(controller->state.isDarkBg());
    EXPECT_EQ(controller->state.bgPic, u"https://example.com/bg.png"_s);
    ASSERT_TRUE(controller->state.onlinePicRatios.has_value());
    EXPECT_EQ(controller->state.onlinePicRatios->first, 0.25);
    // Only the left ratio was stored, so the right one shows its dark default.
    EXPECT_EQ(controller->state.onlinePicRatios->second, 0.1875);
}

TEST_F(EditChapterFormatTest, ALocalPictureFromAnotherDeviceIsLookedUpByItsFileName)
{
    // Only the last part of the stored path counts: "paper.jpg" is kept and the other device's
    // folders are dropped. The backslashes must therefore split the path on each platform, not
    // just on Windows.
    ASSERT_TRUE(WriteSpUtil::setBgPic(u"C:\\Users\\other\\AppData\\bg_pic\\paper.jpg"_s, false).ok());
    openChapter(id);
    controller->isNightMode = [] { return false; };
    controller->initTheme();
    ASSERT_TRUE(controller->state.bgPic.has_value());
    EXPECT_TRUE(controller->state.bgPic->endsWith(u"paper.jpg"_s));
    EXPECT_FALSE(controller->state.bgPic->contains(u"other"_s));
}

TEST_F(EditChapterFormatTest, APictureNameLeavingThePictureFoldersCountsAsNone)
{
    openChapter(id);
    controller->isNightMode = [] { return false; };
    // In each of these the file name comes out as "..", which joined to a picture folder would
    // name its parent. Both kinds of separator are tried.
    for (const QString& stored : {u".."_s, u"C:\\x\\.."_s, u"a/.."_s}) {
        SCOPED_TRACE(stored.toStdString());
        ASSERT_TRUE(WriteSpUtil::setBgPic(stored, false).ok());
        controller->initTheme();
        EXPECT_FALSE(controller->state.bgPic.has_value());
    }
}

TEST_F(EditChapterFormatTest, HighlightRules)
{
    ASSERT_TRUE(WriteSpUtil::setHighLightJuHao(true).ok());
    must(FuBiDao::addBiaoJi(u"正文"_s, u""_s, book, id, u"不是颜色"_s, u"标记"_s));
    must(CardDao::addCard(u"a.b"_s, std::nullopt, book, std::nullopt, qint64(0xFF00AA00), 1, std::nullopt,
                          u"[主角]+"_s, std::nullopt, 0));
    openChapter(id);
    const QList<PatternStyle> rules = controller->buildHighlightRules();
    // The order is fixed: the mark first, then quotes and brackets, then one rule that covers the
    // card's two names.
    ASSERT_EQ(rules.size(), 3);

    // The mark: its invalid colour falls back to the dialogue colour; only its first match.
    EXPECT_FALSE(rules[0].allMatches);
    EXPECT_EQ(rules[0].fuBiId.has_value(), true);
    EXPECT_EQ(rules[0].style.foreground().color(), rules[1].style.foreground().color());
    EXPECT_EQ(rules[0].style.underlineStyle(), QTextCharFormat::WaveUnderline);

    const QString text = u"他说：“走吧，\n快走。”又道[停]，{好}【是】「嗯」\"英\"。[主角]+和a.b，不是[主角]或axb。"_s;
    const QList<QStringList> found = matchesOf(rules, text);
    // Matches come in text order. Quoted speech may run across a line break, and the bracket rule
    // knows nothing of cards, so it takes "[主角]" twice, the first time without the "+" that
    // follows.
    EXPECT_EQ(found[1], (QStringList{u"“走吧，\n快走。”"_s, u"[停]"_s, u"{好}"_s, u"【是】"_s, u"「嗯」"_s,
                                     u"\"英\""_s, u"[主角]"_s, u"[主角]"_s}));
    // Read as a pattern, "a.b" would also match "axb", and "[主角]+" would match a lone "主" or "角".
    // Escaped, each is found once, and the later "[主角]" without its "+" is passed over.
    EXPECT_EQ(found[2], (QStringList{u"[主角]+"_s, u"a.b"_s})) << "names are literal text";
    EXPECT_TRUE(rules[2].cardId.has_value());
    EXPECT_EQ(rules[2].style.foreground().color().rgba(), 0xFF00AA00);
}

} // namespace

namespace {

TEST_F(EditChapterFormatTest, AnOnlinePictureStoredAsEmptyTextIsNoOnlinePicture)
{
    ASSERT_TRUE(WriteSpUtil::setOnlineBgPic(QString(), false).ok());
    openChapter(id);
    controller->isNightMode = [] { return false; };
    controller->initTheme();
    EXPECT_FALSE(controller->state.bgPic.has_value());
    // The ratios belong to an online picture, so without one they must be empty too.
    EXPECT_FALSE(controller->state.onlinePicRatios.has_value());
}

// At open the chapter is not recounted: its figures come from the counts stored with it, worked
// out with the stored prices and targets, not with the state's initial ones.
TEST_F(EditChapterFormatTest, TheEarningsAtOpenUseTheStoredPriceNotTheInitialOne)
{
    // The stored counts are made to disagree with the two-character text, so the figures below
    // reveal which of the two was used.
    WriteChapterBox row = stored(id);
    row.charCount = 3500;
    row.textCount = 3500;
    must(WriteChapterDao::update(&row, false));
    ASSERT_TRUE(WriteSpUtil::setFeePrice(10).ok());
    openChapter(id);
    EXPECT_EQ(controller->state.chapterQtyText(), u"3500字"_s) << "not the 2 characters of the text";
    // The price counts per thousand characters: 3500 / 1000 * 10 = 35.00.
    EXPECT_EQ(controller->state.feeText(), u"¥35.00"_s);
    EXPECT_EQ(controller->state.progress(), 100);
}

} // namespace
