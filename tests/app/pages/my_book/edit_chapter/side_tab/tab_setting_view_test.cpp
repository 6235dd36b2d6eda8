// The side-bar customisation dialog: what it shows for each stored pair of lists, its add, remove,
// reorder and reset with the two refusals, what both keys hold after each change, the editor told
// once after both writes, and no settings-change stamp. First the lists without a window, then
// the dialog as the editor opens it.
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_setting_dialog.h"
#include "app/pages/my_book/edit_chapter/side_tab/tab_setting_view.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "support/cut_off_texts.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Keeps the list's own order and ignores each entry's order field, so a comparison of ids also
// checks the sequence.
QStringList ids(const QList<UserTabConfig>& list)
{
    QStringList out;
    for (const UserTabConfig& config : list)
        out.append(config.id);
    return out;
}

// Empty parts are skipped, so an empty text gives an empty list and not a list with one empty id.
QStringList split(const char* text) { return QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts); }

// A stored list of these ids in this order, orders and sides as the dialog writes them.
QString stored(const char* idList, const QString& side)
{
    QStringList elements;
    const QStringList list = split(idList);
    // Orders count from 0 in list order, so "read,notes" gives read order 0 and notes order 1. The
    // three arg calls fill %1, %2 and %3 in turn, which holds as long as no id contains a percent
    // sign of its own.
    for (int i = 0; i < list.size(); ++i)
        elements.append(uR"({"id":"%1","order":%2,"side":"%3"})"_s.arg(list[i]).arg(i).arg(side));
    return u'[' + elements.join(u',') + u']';
}

// The expected defaults are written out here and not taken from TabConfigStore, so a change to the
// real ones makes these tests fail. Six on the left and seven on the right make the thirteen tabs
// that the add test counts on.
const QStringList kLeftDefault = split("menu,gang,card,timeline,mindmap,mark");
const QStringList kRightDefault = split("format,theme,other,notes,relation,pinzi,read");
// The stamp is set before each test and compared after changes. Its value matters only in being
// one that a real clock reading would not give by chance.
constexpr qint64 kStamp = 1234567;

// Gives each test its own preferences in a temporary folder, with a known settings stamp and a
// counter in place of the editor. The folder is a member, so it is deleted after TearDown has
// reset RvGlobal and not while the preferences are still in use.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // preferences that did not open.
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        ASSERT_TRUE(WriteSpUtil::setSettingUpdateTime(kStamp).ok());
    }
    void TearDown() override { RvGlobal::reset(); }

    // ASSERT_TRUE leaves only this helper when it fails. The test is marked as failed but goes on
    // with its next line.
    static void store(const QString& key, const QString& value) { ASSERT_TRUE(RvSpUtil::setString(key, value).ok()); }
    // What a key holds, as the editor reads it; the stored order must be the list order.
    static QStringList storedIds(const QString& key, const QString& side)
    {
        // Loads the list through TabConfigStore and checks that entry i has order i and the side
        // of its key. An empty list passes these checks, so it is the caller's comparison of the
        // returned ids that catches a missing one.
        const QList<UserTabConfig> list = TabConfigStore::load(key);
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].order, i) << key.toStdString();
            EXPECT_EQ(list[i].side, side) << key.toStdString();
        }
        return ids(list);
    }
    static QStringList storedLeft() { return storedIds(TabConfigStore::kLeftKey, u"left"_s); }
    static QStringList storedRight() { return storedIds(TabConfigStore::kRightKey, u"right"_s); }
    // Asks for the keys themselves, because an empty stored text and a missing key would both read
    // as an empty string.
    static bool nothingStored()
    {
        return !RvSpUtil::contains(TabConfigStore::kLeftKey) && !RvSpUtil::contains(TabConfigStore::kRightKey);
    }

    QTemporaryDir prefs;
    TabConfigStore tabStore;
    // Counts the calls of onChanged below, which stands for the editor. A refused or empty change
    // must leave it as it was.
    int told = 0;
    std::function<void()> onChanged = [this] { ++told; };
};

using TabSettingStateTest = PrefsTest;

TEST_F(TabSettingStateTest, EachStoredPairOfListsIsShownAsTheDialogsRulesAllow)
{
    struct Row {
        const char* what;
        // Also used after the dialog state is built, to check that the key still reads the same.
        QString left; // null: no key
        QString right;
        QStringList shownLeft;
        QStringList shownRight;
    };
    // The left list is settled first and the right one gives way to it. With "menu,menu,read" and
    // "read,pinzi", the second menu goes and read stays on the left, which leaves pinzi on the
    // right. With "menu,format" and "menu", nothing is left for the right, so its defaults come in
    // without format. When the left holds all seven right defaults and card, the seven go back and
    // the left keeps card; without card it would be empty and takes its own defaults.
    const Row rows[] = {
        {"nominal: a fresh install shows the defaults", {}, {}, kLeftDefault, kRightDefault},
        {"nominal: lists present but empty are the defaults", u"[]"_s, u"[]"_s, kLeftDefault, kRightDefault},
        {"nominal: the stored array order is kept, whatever the orders say",
         uR"([{"id":"card","order":0,"side":"left"},{"id":"menu","order":5,"side":"left"}])"_s,
         stored("read,notes", u"right"_s), split("card,menu"), split("read,notes")},
        {"nominal: a tab moved across", stored("menu,format", u"left"_s), stored("theme", u"right"_s),
         split("menu,format"), split("theme")},
        {"robustness: an unknown id and a preview pane are not shown",
         stored("menu,nope,previewLeft,gang", u"left"_s), stored("previewRight,read", u"right"_s), split("menu,gang"),
         split("read")},
        {"robustness: a tab repeated, and one on both sides, stands once, on the left",
         stored("menu,menu,read", u"left"_s), stored("read,pinzi", u"right"_s), split("menu,read"), split("pinzi")},
        {"robustness: a right list of only left tabs falls back to the right defaults not on the left",
         stored("menu,format", u"left"_s), stored("menu", u"right"_s), split("menu,format"),
         split("theme,other,notes,relation,pinzi,read")},
        {"robustness: every right default on the left goes back to the right",
         stored("format,theme,other,notes,relation,pinzi,read,card", u"left"_s), u"[]"_s, split("card"),
         kRightDefault},
        {"robustness: a left list of only right defaults, the right unset: both defaults",
         stored("format,theme,other,notes,relation,pinzi,read", u"left"_s), {}, kLeftDefault, kRightDefault},
        {"robustness: not JSON", u"{oops"_s, u"42"_s, kLeftDefault, kRightDefault},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both keys are overwritten for each row, so no row sees what the one before it stored.
        ASSERT_TRUE(RvSpUtil::setString(TabConfigStore::kLeftKey, row.left).ok());
        ASSERT_TRUE(RvSpUtil::setString(TabConfigStore::kRightKey, row.right).ok());
        // Built after both keys are set and anew for each row, so that it shows this row's lists.
        TabSettingViewState state(tabStore, onChanged);
        EXPECT_EQ(ids(state.left()), row.shownLeft);
        EXPECT_EQ(ids(state.right()), row.shownRight);
        // A null and an empty QString compare equal, so for the rows with no key this shows just
        // that the key still reads as no text.
        EXPECT_EQ(RvSpUtil::getString(TabConfigStore::kLeftKey), row.left) << "opening writes nothing";
        EXPECT_EQ(RvSpUtil::getString(TabConfigStore::kRightKey), row.right);
        // The counter is not reset between rows, since no row may raise it.
        EXPECT_EQ(told, 0);
    }
}

TEST_F(TabSettingStateTest, AddingOffersTheUnplacedTabsInKnownOrderAndAppendsAtTheEnd)
{
    TabSettingViewState state(tabStore, onChanged);
    EXPECT_TRUE(state.getUnusedTabs().isEmpty()) << "the defaults place all thirteen";
    // With no tab left over, the refusal comes whichever id is asked for, and before anything is
    // written.
    EXPECT_EQ(state.add(true, u"menu"_s), TabSettingViewState::kNothingToAdd);
    EXPECT_TRUE(nothingStored());
    EXPECT_EQ(told, 0);

    // Removing "format" from the right and adding it to the left stores it once, last on the left.
    EXPECT_EQ(state.remove(false, 0), std::nullopt);
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi,read"));
    EXPECT_EQ(storedLeft(), kLeftDefault) << "the defaults are written at the first change";
    // A tab is offered as its id with its title. Here format is the one tab that stands in neither
    // column.
    ASSERT_EQ(state.getUnusedTabs(), (QList<TabSettingViewState::Tab>{{u"format"_s, u"排版"_s}}));
    EXPECT_EQ(state.add(true, u"format"_s), std::nullopt);
    EXPECT_EQ(storedLeft(), kLeftDefault + QStringList{u"format"_s});
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi,read"));
    EXPECT_EQ(told, 2);

    // Two tabs taken out come back in known order, whichever left first.
    EXPECT_EQ(state.remove(false, 5), std::nullopt); // read
    EXPECT_EQ(state.remove(true, 1), std::nullopt);  // gang
    QStringList offered;
    for (const TabSettingViewState::Tab& tab : state.getUnusedTabs())
        offered.append(tab.title);
    EXPECT_EQ(offered, (QStringList{u"大纲"_s, u"阅读"_s}));
    EXPECT_EQ(state.add(false, u"gang"_s), std::nullopt);
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi,gang"));
    // Read is still unplaced at this point, so the call is not refused with kNothingToAdd as the
    // first add was. It returns no message and does nothing: the five changes before it are the
    // five counted below.
    EXPECT_EQ(state.add(false, u"gang"_s), std::nullopt) << "a choice already placed changes nothing";
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi,gang"));
    EXPECT_EQ(told, 5);
}

// Each column keeps its own last tab, however many the other one has. The left starts with two, so
// its first removal goes through and its second is refused.
TEST_F(TabSettingStateTest, TheLastTabOfAColumnStays)
{
    store(TabConfigStore::kLeftKey, stored("card,menu", u"left"_s));
    store(TabConfigStore::kRightKey, stored("read", u"right"_s));
    const QString rightBefore = RvSpUtil::getString(TabConfigStore::kRightKey);
    TabSettingViewState state(tabStore, onChanged);
    EXPECT_EQ(state.remove(false, 0), TabSettingViewState::kKeepOne);
    EXPECT_EQ(ids(state.right()), split("read"));
    // The raw text is compared, so a rewrite in another form would show up as well. The counter on
    // the next line shows that the editor heard nothing.
    EXPECT_EQ(RvSpUtil::getString(TabConfigStore::kRightKey), rightBefore);
    EXPECT_EQ(told, 0);

    // Index 0 is card, so menu becomes the only tab on the left and the next removal must be
    // refused.
    EXPECT_EQ(state.remove(true, 0), std::nullopt);
    EXPECT_EQ(storedLeft(), split("menu"));
    EXPECT_EQ(state.remove(true, 0), TabSettingViewState::kKeepOne);
    EXPECT_EQ(storedLeft(), split("menu"));
    EXPECT_EQ(told, 1);
}

// Moving 0 to 3 in "menu,gang,card,timeline" takes menu out and puts it in last, which gives
// "gang,card,timeline,menu". Exchanging the two rows would give "timeline,gang,card,menu". The
// step from 1 to 2 looks the same either way, so the two long moves are the ones that tell them
// apart.
TEST_F(TabSettingStateTest, ARowIsMovedNotExchanged)
{
    struct Row {
        const char* what;
        int from;
        // The index the row has after the move. For four rows it runs from 0 to 3, so 4 is outside
        // and the move is dropped without a message.
        int to;
        QStringList expected;
        bool writes;
    };
    const Row rows[] = {
        {"nominal: the first of four to the last place", 0, 3, split("gang,card,timeline,menu"), true},
        {"nominal: the last to the top", 3, 0, split("timeline,menu,gang,card"), true},
        {"nominal: one step down", 1, 2, split("menu,card,gang,timeline"), true},
        {"edge: dropped where it was", 2, 2, split("menu,gang,card,timeline"), false},
        {"robustness: outside the list", 0, 4, split("menu,gang,card,timeline"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        store(TabConfigStore::kLeftKey, stored("menu,gang,card,timeline", u"left"_s));
        // The fixture is shared by all rows, so the counter starts again here. Otherwise the
        // second row would expect 1 and find 2.
        told = 0;
        TabSettingViewState state(tabStore, onChanged);
        EXPECT_EQ(state.move(true, row.from, row.to), std::nullopt);
        EXPECT_EQ(ids(state.left()), row.expected);
        // For the two rows that write nothing, this is the list that store put there, whose orders
        // already run from 0.
        EXPECT_EQ(storedLeft(), row.expected);
        EXPECT_EQ(told, row.writes ? 1 : 0);
    }
}

TEST_F(TabSettingStateTest, ResetStoresBothDefaultsEvenWhenNothingWasStored)
{
    {
        TabSettingViewState state(tabStore, onChanged);
        // The columns already show the defaults, yet reset must still write them. Skipping the
        // write because nothing looks different would leave both keys unset.
        EXPECT_EQ(state.reset(), std::nullopt);
    }
    EXPECT_EQ(storedLeft(), kLeftDefault);
    EXPECT_EQ(storedRight(), kRightDefault);
    // Fixes the exact text: compact, with id, order and side in that sequence and orders from 0 to
    // 5. The helper stored builds the same form, so the lists it sets up look like ones the dialog
    // wrote.
    EXPECT_EQ(RvSpUtil::getString(TabConfigStore::kLeftKey),
              uR"([{"id":"menu","order":0,"side":"left"},{"id":"gang","order":1,"side":"left"},{"id":"card","order":2,"side":"left"},{"id":"timeline","order":3,"side":"left"},{"id":"mindmap","order":4,"side":"left"},{"id":"mark","order":5,"side":"left"}])"_s);

    store(TabConfigStore::kLeftKey, stored("read,menu", u"left"_s));
    store(TabConfigStore::kRightKey, stored("card", u"right"_s));
    TabSettingViewState state(tabStore, onChanged);
    EXPECT_EQ(state.reset(), std::nullopt);
    EXPECT_EQ(storedLeft(), kLeftDefault);
    EXPECT_EQ(storedRight(), kRightDefault);
    // One call for each of the two resets, the first of which changed nothing that was shown.
    EXPECT_EQ(told, 2);
    // The editor, reading the keys again, shows the reset order.
    EXPECT_EQ(buildTabsForSide(u"right"_s, TabConfigStore::load(TabConfigStore::kRightKey),
                               TabConfigStore::systemOrder()),
              kRightDefault);
}

// The callback reads both keys at the moment it is called and the checks compare them with the
// columns. If it were called between the two writes, one of the lists it saw would be out of date.
TEST_F(TabSettingStateTest, TheEditorIsToldOnceAfterBothWritesAndTheSettingsStampStays)
{
    QStringList leftSeen;
    QStringList rightSeen;
    // The lambda holds references to the two lists, which are declared before the state and so
    // outlive it.
    TabSettingViewState state(tabStore, [&] {
        ++told;
        leftSeen = storedLeft();
        rightSeen = storedRight();
    });
    // The steps build on each other and must run in this order. Index 2 on the left is card;
    // adding it to the right puts it behind the seven defaults, at index 7; the move then takes it
    // from 7 to 0, and reset undoes it all.
    const std::function<std::optional<QString>()> changes[] = {
        [&] { return state.remove(true, 2); },
        [&] { return state.add(false, u"card"_s); },
        [&] { return state.move(false, 7, 0); },
        [&] { return state.reset(); },
    };
    int expectedTold = 0;
    for (const auto& change : changes) {
        EXPECT_EQ(change(), std::nullopt);
        // Raised by exactly one per change, although the first three steps are each asked of a
        // single column.
        EXPECT_EQ(told, ++expectedTold);
        EXPECT_EQ(leftSeen, ids(state.left())) << "both keys were written before the editor was told";
        EXPECT_EQ(rightSeen, ids(state.right()));
        EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kStamp) << "side tabs are not a synced setting";
    }
}

TEST_F(TabSettingStateTest, AFailedWriteIsToldAndTheChangeHoldsForTheRun)
{
    TabSettingViewState state(tabStore, onChanged);
    // A folder where the file should be: the file cannot be replaced.
    const QString file = QDir(prefs.path()).filePath(RvGlobal::storeFileName());
    // If the file were still there, mkpath on the next line could not make a folder of the same
    // name, so its assertion covers this removal too.
    QFile::remove(file);
    ASSERT_TRUE(QDir(prefs.path()).mkpath(RvGlobal::storeFileName()));
    // The message tells of the failed save, but the removal is not taken back. The caller gets a
    // message and the editor is told, unlike with the two refusals, where it is not.
    EXPECT_EQ(state.remove(false, 0), TabSettingViewState::kSaveFailed);
    EXPECT_EQ(told, 1) << "the preferences hold the change, so the editor shows it";
    // A folder now stands where the file was, so this list can only come from the preferences held
    // in memory.
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi,read"));
}

// ---- The dialog ---------------------------------------------------------------------------------

class TabSettingViewTest : public OverlayFixtureOn<PrefsTest> {
protected:
    // Opens the dialog as the editor does and finds the view inside the topmost dialog. Returns
    // null when there is none, so callers assert on the result before they use it.
    TabSettingView* open()
    {
        openSideTabSettingDialog(page, tabStore, onChanged);
        RvCustomDialog* card = top<RvCustomDialog>();
        EXPECT_NE(card, nullptr);
        return card ? card->findChild<TabSettingView*>() : nullptr;
    }
    static void click(QWidget* well)
    {
        ASSERT_NE(well, nullptr);
        // An author's clicks are seconds apart, not within the repeated-click guard.
        RvMultiClickUtil::reset();
        QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
        settle();
    }
    // Lets posted work run and deletes the widgets given up with deleteLater, once before the turn
    // of the event loop and once after it, since that turn can give up more. Without it, lookups
    // such as findChild could still meet rows that have been replaced.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The titles a column shows, top to bottom.
    static QStringList shown(TabSettingView* view, bool isLeft)
    {
        QStringList titles;
        RvDragListView* list = view->list(isLeft);
        // The first label in each row is taken as its title. A missing column gives an empty list
        // and not a crash.
        for (int i = 0; list && i < list->count(); ++i)
            titles.append(list->childAt(i)->findChild<QLabel*>()->text());
        return titles;
    }
    static QString lastToast()
    {
        const auto toast = RvToast::lastToast();
        // The toast and its entry are both checked, as either can be gone by now. The text is then
        // empty and the caller's comparison fails.
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }
};

TEST_F(TabSettingViewTest, TheDialogIsAsWideAndHighAsTheEditorAsksAndShowsBothColumns)
{
    struct Row {
        int windowHeight;
        int bodyHeight;
    };
    // The lower window gets a lower body, 360 instead of 400, while the dialog's width stays the
    // same for both.
    for (const Row& row : {Row{800, 400}, Row{560, 360}}) {
        SCOPED_TRACE(row.windowHeight);
        makeHost(1280, row.windowHeight);
        TabSettingView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->height(), row.bodyHeight);
        EXPECT_EQ(top<RvCustomDialog>()->width(), TabSettingView::kDialogWidth);
        // There is neither a left nor a right button, as each change is stored when it is made and
        // nothing is left to confirm.
        EXPECT_EQ(top<RvCustomDialog>()->leftWell(), nullptr);
        EXPECT_EQ(top<RvCustomDialog>()->rightWell(), nullptr);
        EXPECT_EQ(shown(view, true), (QStringList{u"目录"_s, u"大纲"_s, u"卡片"_s, u"时间轴"_s, u"导图"_s, u"标记"_s}));
        EXPECT_EQ(shown(view, false),
                  (QStringList{u"排版"_s, u"主题"_s, u"其他"_s, u"灵感"_s, u"关系图"_s, u"拼字"_s, u"阅读"_s}));
        EXPECT_TRUE(nothingStored());
    }
}

TEST_F(TabSettingViewTest, PlusCrossDragAndResetChangeTheColumnsAndTheStoredLists)
{
    TabSettingView* view = open();
    ASSERT_NE(view, nullptr);

    // The defaults place every tab, so the plus shows a toast and the view must still be in the
    // topmost dialog.
    click(view->addButton(false));
    EXPECT_EQ(lastToast(), TabSettingViewState::kNothingToAdd);
    EXPECT_EQ(top<RvCustomDialog>()->findChild<TabSettingView*>(), view) << "no choice dialog";

    click(view->removeButton(false, 0)); // 排版
    EXPECT_EQ(shown(view, false), (QStringList{u"主题"_s, u"其他"_s, u"灵感"_s, u"关系图"_s, u"拼字"_s, u"阅读"_s}));
    // With 排版 gone the right column has six rows, so the last, 阅读, is now at index 5.
    click(view->removeButton(false, 5)); // 阅读
    click(view->addButton(true));
    auto* choice = top<RvReasonDialog>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->builtCells().size(), 2);
    EXPECT_EQ(choice->builtCells()[0]->findChild<QLabel*>()->text(), u"排版"_s);
    EXPECT_EQ(choice->builtCells()[1]->findChild<QLabel*>()->text(), u"阅读"_s);
    click(choice->builtCells()[1]);
    // The choice dialog leaves the top in its own time, and the setting dialog counts as topmost
    // only after that, so the test waits for it before it goes on.
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() != nullptr; }));
    EXPECT_EQ(shown(view, true).last(), u"阅读"_s);
    EXPECT_EQ(storedLeft(), kLeftDefault + QStringList{u"read"_s});

    // Dismissing the choice dialog changes nothing.
    click(view->addButton(false));
    ASSERT_NE(top<RvReasonDialog>(), nullptr);
    overlay->topRoute()->close();
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() != nullptr; }));
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi"));

    // The first row dragged by its handle below the last one.
    RvDragListView* list = view->list(true);
    const QPoint from = list->handleRect(0).center();
    // Ten pixels below the last row's bottom edge, so the row is dropped behind the last one and
    // not on it.
    const QPoint to(from.x(), list->rowRect(list->count() - 1).bottom() + 10);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    // Eight small moves give the list a run of move events, as a hand would. The product is taken
    // before the division, so the last step lands exactly on the end point.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(list->viewport(), from + (to - from) * step / 8);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    settle();
    // The left had seven rows since 阅读 was added, so menu goes from index 0 to 6 and the others
    // each move up by one.
    EXPECT_EQ(storedLeft(), split("gang,card,timeline,mindmap,mark,read,menu"));
    EXPECT_EQ(shown(view, true).first(), u"大纲"_s);
    EXPECT_EQ(shown(view, true).last(), u"目录"_s);

    // Cancelled, then confirmed reset.
    click(view->resetButton());
    ASSERT_NE(top<RvConfirmDialog>(), nullptr);
    // The left button cancels and the right one, used further down, confirms.
    click(top<RvConfirmDialog>()->leftWell());
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() != nullptr; }));
    EXPECT_EQ(storedRight(), split("theme,other,notes,relation,pinzi"));
    click(view->resetButton());
    ASSERT_NE(top<RvConfirmDialog>(), nullptr);
    click(top<RvConfirmDialog>()->rightWell());
    // Waits for the stored list itself, since the reset follows the click on the confirm dialog
    // with some delay.
    ASSERT_TRUE(waitUntil([&] { return storedRight() == kRightDefault; }));
    EXPECT_EQ(storedLeft(), kLeftDefault);
    settle();
    EXPECT_EQ(shown(view, false).first(), u"排版"_s);
    // Two removals, one add, one drag and one confirmed reset. The toast, the dismissed choice and
    // the cancelled reset add nothing.
    EXPECT_EQ(told, 5);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), kStamp);
}

// The same refusal as in the state test, here through the row's own cross: the message returned by
// the state must reach the author as a toast.
TEST_F(TabSettingViewTest, TheCrossOfTheOnlyRowShowsTheToastAndKeepsIt)
{
    store(TabConfigStore::kRightKey, stored("read", u"right"_s));
    TabSettingView* view = open();
    ASSERT_NE(view, nullptr);
    click(view->removeButton(false, 0));
    EXPECT_EQ(lastToast(), TabSettingViewState::kKeepOne);
    EXPECT_EQ(shown(view, false), QStringList{u"阅读"_s});
    EXPECT_EQ(told, 0);
}

// With nine tabs on one side the dialog shows every title and control whole.
TEST_F(TabSettingViewTest, AFullSideShowsEveryTitleWhole)
{
    store(TabConfigStore::kLeftKey, stored("menu,gang,card,timeline,mindmap,mark,format,theme,other", u"left"_s));
    store(TabConfigStore::kRightKey, stored("notes,relation", u"right"_s));
    QWidget* view = open();
    ASSERT_NE(view, nullptr);
    // Gives the rows a turn of the event loop to take their final sizes before the texts are
    // measured.
    settle();
    EXPECT_EQ(cutOffTexts(view), QStringList());
}

} // namespace
