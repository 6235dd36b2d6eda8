// The editor's sensitive-word check: the author's words from the store and the server's list from
// the loopback fake, which words mark what, the toasts, and the marks following later typing.
#include "../../../network/server_fixture.h"
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "app/router/route_map.h"
#include "app/utils/library_api_feedback.h"
#include "app/utils/sensitive_word_matcher.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

using namespace Qt::StringLiterals;
using Spans = QList<std::pair<int, int>>;

// Tests the check against the controller with a fake field, a real word store and a loopback
// server. Words reach it from the store, from the server's answer or directly as plain strings.
// They become one pattern kept in the state, and the pattern yields the matches, a toast and later
// the marks for changed text. The fixture's helpers prepare the words or the answer first, then
// open a chapter and start the check. The tests compare offsets, toasts and the standing pattern,
// since a failed check must leave the last two results as they were.
QString b64(const QString& word) { return QString::fromLatin1(word.toUtf8().toBase64()); }

const QString kCloudPath = u"/Orvex/v1/minGanWord/getAllMinGanWordWriter"_s;

class EditChapterMinGanTest : public ServerFixtureOn<EditChapterTest> {
protected:
    void SetUp() override
    {
        // The base fixture comes first because adding a book needs the store it sets up.
        ServerFixtureOn<EditChapterTest>::SetUp();
        book = addBook();
    }
    void TearDown() override
    {
        // The editor saves as it closes, while the preferences are still open.
        if (controller && !controller->isClosed())
            controller->dispose();
        // The controller goes before the base fixture takes down what it was built on.
        controller.reset();
        ServerFixtureOn<EditChapterTest>::TearDown();
    }

    // Gives each call a new chapter and a new editor. The old editor is closed before the field is
    // replaced, because closing saves and must still find the old text there.
    EditChapterController& openText(const QString& text)
    {
        if (controller && !controller->isClosed())
            controller->dispose();
        controller.reset();
        field = FakeEditChapterField();
        return openChapter(addChapter(book, u"第1章"_s, text));
    }
    // The author's list: each value as it is stored (Base64 of UTF-8, or not).
    void storeWords(const QStringList& values, const QStringList& disabled = {})
    {
        // Words of an earlier call are removed first, so a row of a table sees its own list only.
        must(WriteMinGanWordDao::deleteList(must(WriteMinGanWordDao::getAll())));
        for (const QString& value : values + disabled)
            must(WriteMinGanWordDao::add(value));
        // Adding takes only a value, so words are switched off in a second pass: the rows are read
        // back, matched by their stored value and updated. A value given in both lists would
        // therefore end up disabled in both rows.
        QList<WriteMinGanWordBox> off;
        for (WriteMinGanWordBox word : must(WriteMinGanWordDao::getAll()))
            if (disabled.contains(word.value)) {
                word.enable = false;
                off.append(word);
            }
        if (!off.isEmpty())
            must(WriteMinGanWordDao::updateList(off));
    }
    // The server's answer: the envelope with these "name" values (a JSON null for none).
    void answerCloud(const char* code, std::optional<QList<std::optional<QString>>> names)
    {
        QJsonObject body{{u"code"_s, QString::fromLatin1(code)}, {u"msg"_s, u"拒绝"_s}};
        // Without names the "data" key is left out altogether, while an empty list is sent as an
        // empty array. The check has to cope with both.
        if (names) {
            QJsonArray list;
            for (const auto& name : *names)
                list.append(QJsonObject{{u"id"_s, u"1"_s}, {u"name"_s, name ? QJsonValue(*name) : QJsonValue()}});
            body.insert(u"data"_s, list);
        }
        // The HTTP status is 200 whatever the code is, so a refusal shows only inside the
        // envelope.
        fake.on("GET", kCloudPath, FakeAnswer(200, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    // The cloud check, waited for until its answer has been taken.
    void checkCloud()
    {
        // The count is taken before the call so that the wait ends on this request and not on one
        // from an earlier row.
        const qsizetype before = fake.requests().size();
        controller->checkMinGanCiFromCloud();
        ASSERT_TRUE(waitFor([&] { return fake.requests().size() > before; }));
        // The request's arrival at the server is not enough: the client must also have finished
        // with the answer, and settling lets the work that follows run.
        ASSERT_TRUE(waitFor([] { return network::Http::client().inFlight() == 0; }));
        settle();
    }
    QStringList marked() const
    {
        QStringList out;
        for (const auto& [s, e] : controller->state.searchMatches)
            out << field.value.mid(s, e - s);
        return out;
    }

    qint64 book = 0;
    // The program's own feedback: the request's overlay and error toasts on the overlay host.
    LibraryApiFeedback library;
    // Declared after the feedback object it is built from, so it is also destroyed before it.
    ApiFeedback::Override useLibrary{library};
};

// Each row stores its words, opens its text and runs the check. At one position the word listed
// first wins: in "abc" with ab before abc, ab takes 0 to 2 and the remaining c matches nothing,
// while the reverse order takes 0 to 3.
TEST_F(EditChapterMinGanTest, TheLocalCheckMarksEachOccurrenceOfTheEnabledWordsAsTheyAre)
{
    struct Row {
        const char* name;
        QString text;
        QStringList words;  // plain, stored as Base64
        // Start and end offsets in the text, the end not included.
        Spans expected;
        QString toast;
    };
    // The words are matched as plain text. In "abc。a.c" the word a.c marks 4 to 7 and not the abc
    // at the start, which a wildcard dot would have taken. Neighbouring matches stay separate, so
    // the two asterisks at the end of "星*号**" give 3 to 4 and 4 to 5.
    const Row rows[] = {
        {"nominal: ab before abc marks the first two letters", u"abc"_s, {u"ab"_s, u"abc"_s}, {{0, 2}},
         u"发现 1 个敏感词，已帮您标记～"_s},
        {"nominal: abc before ab marks all three", u"abc"_s, {u"abc"_s, u"ab"_s}, {{0, 3}}, u"发现 1 个敏感词，已帮您标记～"_s},
        {"nominal: three occurrences of one word count 3", u"敏感，敏感。敏感"_s, {u"敏感"_s}, {{0, 2}, {3, 5}, {6, 8}},
         u"发现 3 个敏感词，已帮您标记～"_s},
        {"edge: a full stop marks only a full stop", u"abc。a.c"_s, {u"a.c"_s}, {{4, 7}}, u"发现 1 个敏感词，已帮您标记～"_s},
        {"edge: an asterisk marks only an asterisk", u"星*号**"_s, {u"*"_s}, {{1, 2}, {3, 4}, {4, 5}},
         u"发现 3 个敏感词，已帮您标记～"_s},
        {"edge: a vertical bar, also last in the list, is the bar itself", u"甲|乙丙"_s, {u"丙"_s, u"|"_s}, {{1, 2}, {3, 4}},
         u"发现 2 个敏感词，已帮您标记～"_s},
        {"edge: brackets and a backslash", u"(a) [b] \\d"_s, {u"(a)"_s, u"\\d"_s}, {{0, 3}, {8, 10}},
         u"发现 2 个敏感词，已帮您标记～"_s},
        {"edge: case-sensitive: upper case does not mark lower case", u"abc Abc"_s, {u"ABC"_s}, {},
         u"恭喜您，未发现敏感词～"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList stored;
        for (const QString& word : row.words)
            stored << b64(word);
        storeWords(stored);
        EditChapterController& c = openText(row.text);
        c.checkMinGanCiFromLocal();
        EXPECT_EQ(c.state.searchMatches, row.expected);
        EXPECT_EQ(lastToastText(), row.toast);
        // The pattern keeps the list's order, and it stands even in the last row, where nothing
        // matched.
        EXPECT_EQ(c.state.minGanPattern, SensitiveWordMatcher::alternation(row.words));
    }
}

TEST_F(EditChapterMinGanTest, AStoredWordThatCannotBeReadIsSkippedAndADisabledOneTakesNoPart)
{
    // The first value is not Base64 and the last is Base64 but not UTF-8. The disabled word does
    // occur in the text below, so a mark on it would show that the flag was ignored.
    storeWords({u"not base64!"_s, b64(u"违禁"_s), u"//79"_s}, {b64(u"夜色"_s)});
    EditChapterController& c = openText(u"夜色里，违禁的风。"_s);
    c.checkMinGanCiFromLocal();
    EXPECT_EQ(marked(), QStringList{u"违禁"_s});
    EXPECT_EQ(lastToastText(), u"发现 1 个敏感词，已帮您标记～"_s);
}

TEST_F(EditChapterMinGanTest, WithoutWordsTheCheckSaysSoAndLeavesTheMarks)
{
    platform::state::RouteTable routes;
    // The route needs a page to open, and an empty widget will do since only the route's name is
    // compared.
    routes.add(RouteMap::minGanWordManage, [] { return new QWidget; });
    navigator->setRouteTable(&routes);
    storeWords({});
    EditChapterController& c = openText(u"违禁违禁"_s);
    c.checkMinGanCiFromLocal();
    EXPECT_EQ(lastToastText(), u"暂无本地敏感词，请先添加～"_s);
    EXPECT_EQ(navigator->current()->name, RouteMap::minGanWordManage) << "the list's page opens";
    navigator->pop();

    storeWords({b64(u"违禁"_s)});
    c.checkMinGanCiFromLocal();
    ASSERT_EQ(c.state.searchMatches.size(), 2);

    // Words that are all empty after decoding: the pattern goes, the marks stay until the next change.
    WriteMinGanWordBox empty;
    // Two default boxes pass the test for an empty list, so this reaches the later case where no
    // word is left after decoding.
    c.checkMinGanCi(QList<WriteMinGanWordBox>{empty, empty});
    EXPECT_EQ(lastToastText(), u"请先添加敏感词～"_s);
    EXPECT_TRUE(c.state.minGanPattern.isEmpty());
    EXPECT_EQ(c.state.searchMatches.size(), 2);
    // Offset 4 is the end of the text. A standing pattern would find a third match in what is
    // typed there.
    field.setSelection(4, 4);
    field.type(u"违禁"_s);
    EXPECT_EQ(c.state.searchMatches.size(), 2) << "no pattern stands: typing marks nothing new";
    // The route table is a local of this test, so the navigator must let go of it before it is
    // destroyed.
    navigator->setRouteTable(nullptr);
}

TEST_F(EditChapterMinGanTest, TheCloudListIsAskedForWithTheAccountAndItsWordsAreDataOnly)
{
    struct Row {
        const char* name;
        const char* code;
        // No list at all is the outer empty optional, a name sent as null is an inner one.
        std::optional<QList<std::optional<QString>>> names;
        QStringList marked;
        QString toast;
    };
    // Three of the six names can be read: 违禁, a.c and the asterisk. The plain 敏感 also stands in
    // the text below, so the test would notice if it were used undecoded.
    const QList<std::optional<QString>> mixed{b64(u"违禁"_s), u"敏感"_s /* not Base64 */, u"//79"_s /* not UTF-8 */,
                                              std::nullopt, b64(u"a.c"_s), b64(u"*"_s)};
    const Row rows[] = {
        {"nominal: the readable words mark; one not Base64, one not UTF-8 and a null are skipped", "1", mixed,
         {u"违禁"_s, u"a.c"_s, u"*"_s}, u"发现 3 个敏感词，已帮您标记～"_s},
        {"edge: code 1 with an empty list", "1", QList<std::optional<QString>>{}, {}, u"请先添加敏感词～"_s},
        {"edge: code 1 without a list", "1", std::nullopt, {}, u"请先添加敏感词～"_s},
        {"edge: code 1 whose every word is broken", "1", QList<std::optional<QString>>{u"敏感"_s}, {},
         u"请先添加敏感词～"_s},
        {"robustness: another code is the request's own error toast", "0", mixed, {}, u"拒绝"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new editor for each row, so marks left by the row before cannot pass for this one's.
        // The abc in the text checks again that the dot of a.c is literal.
        openText(u"违禁 敏感 abc a.c 5*"_s);
        answerCloud(row.code, row.names);
        checkCloud();
        EXPECT_EQ(marked(), row.marked);
        EXPECT_EQ(lastToastText(), row.toast);
    }
    // The request of the last row. The parameters are checked there once, as the rows differ only
    // in the answer.
    const FakeRequest& request = fake.requests().last();
    EXPECT_EQ(param(request, u"appType"_s), u"Pennova"_s);
    EXPECT_EQ(param(request, u"deviceId"_s), AccountUtils::getDeviceId());
    EXPECT_TRUE(hasParam(request, u"userId"_s));
    EXPECT_TRUE(hasParam(request, u"appVersionCode"_s));
}

TEST_F(EditChapterMinGanTest, AFailedCloudAnswerKeepsTheMarksAndThePatternOfTheLastCheck)
{
    EditChapterController& c = openText(u"违禁的违禁"_s);
    answerCloud("1", QList<std::optional<QString>>{b64(u"违禁"_s)});
    checkCloud();
    const QString pattern = c.state.minGanPattern;
    ASSERT_EQ(c.state.searchMatches.size(), 2);

    // From here the same path answers with a server error, so no word list arrives.
    fake.on("GET", kCloudPath, FakeAnswer(500));
    checkCloud();
    EXPECT_EQ(c.state.searchMatches.size(), 2);
    EXPECT_EQ(c.state.minGanPattern, pattern);
    // Any other toast will do. A failed request must not be reported as a text without sensitive
    // words.
    EXPECT_NE(lastToastText(), u"恭喜您，未发现敏感词～"_s);
}

TEST_F(EditChapterMinGanTest, AListTooLargeToMatchIsToldAndNeverCongratulates)
{
    EditChapterController& c = openText(u"违禁"_s);
    c.checkMinGanWords({u"违禁"_s});
    ASSERT_EQ(c.state.searchMatches.size(), 1);
    // This word alone has the full permitted length, and the x added below takes the two together
    // one character over it.
    const QString huge(SensitiveWordMatcher::kMaxTotalLength, u'字');
    c.checkMinGanWords({huge, u"x"_s});
    EXPECT_EQ(lastToastText(), SensitiveWordMatcher::kTooLarge);
    EXPECT_EQ(c.state.searchMatches.size(), 1) << "the last check's marks stay";
    EXPECT_EQ(c.state.minGanPattern, SensitiveWordMatcher::alternation({u"违禁"_s}));
}

TEST_F(EditChapterMinGanTest, TheMarksFollowTypingWhileThePatternStandsAndNoSearchTextIsTyped)
{
    EditChapterController& c = openText(u"夜色里违禁的风"_s);
    c.checkMinGanWords({u"违禁"_s});
    ASSERT_EQ(marked(), QStringList{u"违禁"_s});

    // The text has 7 characters. The typed comma and three characters fill 7 to 10, so the new
    // word stands at 11 to 13.
    field.setSelection(int(field.value.size()), int(field.value.size()));
    field.type(u"，又一个违禁"_s);
    EXPECT_EQ(marked(), (QStringList{u"违禁"_s, u"违禁"_s})) << "a new occurrence typed later is marked";
    EXPECT_EQ(c.state.searchMatches.last(), (std::pair<int, int>{11, 13}));

    // Offset 4 lies between the two characters of the first word, at 3 to 5. The x splits it and
    // pushes the second word from 11 to 12.
    field.setSelection(4, 4);
    field.type(u"x"_s);
    EXPECT_EQ(marked(), QStringList{u"违禁"_s}) << "typing inside a word unmarks it";
    EXPECT_EQ(c.state.searchMatches.first(), (std::pair<int, int>{12, 14})) << "the marks behind the edit moved";

    // A search text typed in the bar has the matches for itself; emptied, the search refresh
    // hands them back to the standing pattern, which followed the typing meanwhile.
    c.state.isSearching = true;
    c.state.searchText = u"风"_s;
    // The text now has the x at 4 and 风 at 7. The caret is at 5, so the two characters typed next
    // stand before 风 and move its match to 9 to 10.
    c.state.searchMatches = {{7, 8}};
    field.type(u"违禁"_s);
    EXPECT_EQ(c.state.searchMatches, (Spans{{9, 10}})) << "the search's own match moved with the text";
    // False means the pattern left the matches alone, because a search text still owns them.
    EXPECT_FALSE(c.followMinGanText());
    c.state.searchText.clear();
    EXPECT_TRUE(c.followMinGanText());
    // One word was typed at 5 to 7 during the search, the other is the one at the end, now at 14
    // to 16.
    EXPECT_EQ(marked(), (QStringList{u"违禁"_s, u"违禁"_s}));

    // The search closed empties the marks only until the next change, wherever it is.
    c.state.isSearching = false;
    c.state.searchMatches.clear();
    field.setSelection(0, 0);
    // The typed letter touches no word, yet both marks return: the whole text is matched again,
    // not only the place of the edit.
    field.type(u"z"_s);
    EXPECT_EQ(marked(), (QStringList{u"违禁"_s, u"违禁"_s}));

    // Another chapter of the book: the standing pattern marks its text.
    const qint64 other = addChapter(book, u"第2章"_s, u"违禁，违禁，违禁"_s);
    c.changeChapter(other);
    EXPECT_EQ(c.state.searchMatches.size(), 3);
}

TEST_F(EditChapterMinGanTest, TheToolbarEntryNeedsAChapterAndOffersTheLocalAndTheCloudList)
{
    // Without arguments the editor opens with no chapter, and the check must stop before it shows
    // the sheet.
    open({});
    controller->checkMinGanWord();
    EXPECT_EQ(lastToastText(), u"请先打开一个章节"_s);
    EXPECT_EQ(overlay->topRoute(), nullptr);

    storeWords({b64(u"违禁"_s)});
    EditChapterController& c = openText(u"违禁"_s);
    c.checkMinGanWord();
    RvModalRoute* route = overlay->topRoute();
    ASSERT_NE(route, nullptr);
    auto* sheet = qobject_cast<RvActionListBottomSheet*>(route->content());
    ASSERT_NE(sheet, nullptr);
    QStringList labels;
    for (RvInkWell* row : sheet->rows())
        labels << row->findChild<QLabel*>()->text();
    // The order matters to callers that tap by index: row 0 is the local list.
    EXPECT_EQ(labels, (QStringList{u"本地敏感词检测"_s, u"云端敏感词检测"_s}));
    QTest::mouseClick(sheet->rows()[0], Qt::LeftButton, {}, sheet->rows()[0]->rect().center());
    ASSERT_TRUE(waitUntil([&] { return c.state.searchMatches.size() == 1; }));
    EXPECT_EQ(lastToastText(), u"发现 1 个敏感词，已帮您标记～"_s);
}

} // namespace
