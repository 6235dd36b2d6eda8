// The side-tab host: which tabs a side shows (stored or default lists, only tabs with a panel),
// the pinned chapter's "预览" tab, which input changes rebuild the list, building and dropping
// panels as their tabs come and go, the left bar's jumps, the scrolling strip and its menu.
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/tab/rv_tab_bar.h"
#include "lumenkit/widgets/tab/tab_controller.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// A panel that tells which tab built it and the chapter it was last given.
class DummyPanel : public QLabel {
public:
    // The parameter shadows the member, so `id(id)` copies the argument into the field. The body
    // runs after `chapterId` has its initial 0, which lets `take` set the real value last.
    DummyPanel(const QString& id, const SideTabInputs& inputs) : QLabel(id), id(id) { take(inputs); }
    // Shared by the constructor and the update callback registered in SetUp. An absent chapter
    // becomes 0, the same fallback the tests use when they compare.
    void take(const SideTabInputs& inputs) { chapterId = inputs.chapterId.value_or(0); }
    QString id;
    qint64 chapterId = 0;
};

// Gives each test a fresh preference directory, a set of dummy panels and at most one current
// host. The host is declared last, so it would be destroyed first, while the registry and the
// counters its panel factories use are still alive.
class SideTabContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // Only these ids get a factory. `mindmap` and `mark` from the left defaults and `other`,
        // `notes`, `pinzi` and `read` from the right ones are left out on purpose, so the tests
        // can see that tabs without a panel are dropped from the list.
        for (const QString& id : {u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s, u"relation"_s, u"theme"_s,
                                  u"format"_s, SideTabPanels::kPreviewLeft, SideTabPanels::kPreviewRight})
            panels.add(
                id,
                [this, id](const SideTabInputs& inputs) {
                    // Counted per tab id, so a test can tell a kept panel from one that was built
                    // again. The lambda captures the fixture, which therefore has to outlive every
                    // call of the factory.
                    ++builds[id];
                    return new DummyPanel(id, inputs);
                },
                [](QWidget* panel, const SideTabInputs& inputs) { static_cast<DummyPanel*>(panel)->take(inputs); });
    }
    void TearDown() override
    {
        // The order matters: the host goes first, then the widgets it handed to `deleteLater`, and
        // only then the global state that the host was created under.
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RvGlobal::reset();
    }

    // Replaces the current host. The new one is fully constructed before the assignment destroys
    // the old one, and a reference returned by an earlier call dangles from then on.
    SideTabContent& make(const QString& side, SideTabController* controller = nullptr, int width = 600)
    {
        SideTabInputs inputs;
        inputs.side = side;
        inputs.bookId = 7;
        // The tab list is read while the host is built, so a test has to write the stored list
        // before it calls `make`.
        host = std::make_unique<SideTabContent>(panels, inputs, controller);
        host->resize(width, 500);
        host->show();
        settle();
        return *host;
    }
    static void settle()
    {
        // Several passes, because handling one event can post another, as a layout or a show does.
        // Deferred deletions are not run by `processEvents` when no event loop is active, so they
        // are sent explicitly afterwards; the checks for null QPointers depend on that.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void change(const std::function<void(SideTabInputs&)>& edit)
    {
        // Edits a copy of what the host holds now and hands the whole set back. Successive calls
        // on one host therefore add up: a pin set by one change is still there in the next.
        SideTabInputs inputs = host->inputs();
        edit(inputs);
        host->setInputs(inputs);
        settle();
    }
    // A failed ASSERT returns only from this helper, not from the test that called it; the test
    // goes on with the failure recorded.
    static void store(const QString& key, const QString& json) { ASSERT_TRUE(RvSpUtil::setString(key, json).ok()); }
    // Waits until the animated change of tab has settled on `id`.
    bool inFront(const QString& id)
    {
        // The id alone is not enough, since the controller may already name the new tab while the
        // change is still running. The page view is fetched on each poll and is null for an empty
        // list, so wait only on hosts that show tabs.
        return waitUntil([&] {
            return host->currentTabId() == id && !host->pageView()->tabController()->indexIsChanging();
        });
    }

    QTemporaryDir prefs;
    SideTabPanels panels;
    // Number of panels built so far for each tab id; an id never built reads as 0.
    QHash<QString, int> builds;
    std::unique_ptr<SideTabContent> host;
};

TEST_F(SideTabContentTest, EachSideShowsItsListOfTheTabsThatHavePanels)
{
    struct Row {
        const char* name;
        QString side;
        // Null and empty differ here: only a null string removes the key.
        QString stored; // null: no key
        QStringList ids;
        QStringList titles;
    };
    const QList<Row> rows = {
        {"nominal: left default, tabs without a panel left out", u"left"_s, QString(),
         {u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s}, {u"目录"_s, u"大纲"_s, u"卡片"_s, u"时间轴"_s}},
        {"nominal: right default starts with 关系图", u"right"_s, QString(),
         {u"relation"_s, u"theme"_s, u"format"_s}, {u"关系图"_s, u"主题"_s, u"排版"_s}},
        {"nominal: stored order", u"right"_s,
         uR"([{"id":"format","order":0,"side":"right"},{"id":"theme","order":1,"side":"right"},{"id":"menu","order":2,"side":"right"}])"_s,
         {u"format"_s, u"theme"_s, u"menu"_s}, {u"排版"_s, u"主题"_s, u"目录"_s}},
        {"robustness: a stored 预览 tab is not shown without a pin", u"left"_s,
         uR"([{"id":"previewLeft","order":0,"side":"left"},{"id":"gang","order":1,"side":"left"}])"_s,
         {u"gang"_s}, {u"大纲"_s}},
        {"edge: a stored list of tabs without panels shows nothing", u"left"_s,
         uR"([{"id":"notes","order":0,"side":"left"}])"_s, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString key = row.side == u"right" ? TabConfigStore::kRightKey : TabConfigStore::kLeftKey;
        // The preferences last for the whole test, not for one row, so a row that wants the
        // defaults has to clear what an earlier row may have stored.
        if (row.stored.isNull())
            ASSERT_TRUE(RvSpUtil::remove(key).ok());
        else
            store(key, row.stored);
        SideTabContent& tabs = make(row.side);
        EXPECT_EQ(tabs.tabIds(), row.ids);
        EXPECT_EQ(tabs.titles(), row.titles);
        // Compares two booleans, so it fails both for a page view over an empty list and for a
        // missing one over a filled list.
        EXPECT_EQ(tabs.pageView() == nullptr, row.ids.isEmpty()) << "an empty list shows nothing";
        // `first()` must not be called on an empty list, and an empty host has no current tab to
        // check.
        if (!row.ids.isEmpty()) {
            EXPECT_EQ(tabs.currentIndex(), 0) << "a new host starts on its first tab";
            EXPECT_NE(tabs.panel(row.ids.first()), nullptr);
        }
    }
}

// Follows one pin through its life on each side: pin, a rebuild while pinned, unpin. The sides
// differ in where the tab goes and whether it takes the front.
TEST_F(SideTabContentTest, APinnedChapterShowsItsPreviewTabUntilUnpinned)
{
    struct Row {
        const char* name;
        QString side;
        QString preview;
        QStringList pinned;
        // Index of the preview tab once pinned. On the left it follows the four tabs at 0 to 3 and
        // so gets 4; on the right it takes 0 and pushes `theme` from 1 to 2.
        int front;
        QString inFrontAfterPin;
    };
    const QList<Row> rows = {
        {"left: last, brought to the front", u"left"_s, SideTabPanels::kPreviewLeft,
         {u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s, SideTabPanels::kPreviewLeft}, 4, SideTabPanels::kPreviewLeft},
        {"right: first, the tab in front stays", u"right"_s, SideTabPanels::kPreviewRight,
         {SideTabPanels::kPreviewRight, u"relation"_s, u"theme"_s, u"format"_s}, 0, u"theme"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SideTabContent& tabs = make(row.side);
        // Taken before the pin, so that unpinning can be checked to restore exactly this list.
        const QStringList unpinned = tabs.tabIds();
        // Another tab was in front when the chapter is pinned.
        ASSERT_TRUE(tabs.jumpToFirstOf({u"gang"_s, u"theme"_s}));
        // The jump names one id from each side: the left has only `gang` and the right only
        // `theme`, and both sit at index 1.
        ASSERT_TRUE(inFront(tabs.tabIds().at(1)));

        // Both pins have the same type, so the conditional yields the field itself and the
        // assignment writes into the inputs.
        change([&](SideTabInputs& in) { (row.side == u"left" ? in.fixLeftId : in.fixRightId) = 42; });
        EXPECT_EQ(tabs.tabIds(), row.pinned);
        EXPECT_EQ(tabs.titles().at(row.front), u"预览"_s);
        EXPECT_EQ(tabs.currentTabId(), row.inFrontAfterPin);
        // On the right the pin leaves `theme` in front, and a panel is built only when its tab
        // comes to the front, so the preview has to be opened before its pane can be examined.
        if (row.inFrontAfterPin != row.preview)
            ASSERT_TRUE(tabs.jumpToFirstOf({row.preview}));
        ASSERT_TRUE(inFront(row.preview));
        EXPECT_EQ(tabs.currentIndex(), row.front);
        // A QPointer becomes null when the widget is destroyed. That is how the end of the row
        // sees that unpinning really deleted the pane.
        QPointer<QWidget> pane = tabs.panel(row.preview);
        ASSERT_NE(pane, nullptr) << "the pane is built by its registered factory";
        EXPECT_TRUE(pane->isVisible());

        // A change that rebuilds the list keeps the pane (kept alive) and its tab in front.
        change([](SideTabInputs& in) { in.stamp = 5; });
        EXPECT_EQ(tabs.panel(row.preview), pane);
        EXPECT_EQ(tabs.currentTabId(), row.preview);

        change([&](SideTabInputs& in) { (row.side == u"left" ? in.fixLeftId : in.fixRightId).reset(); });
        EXPECT_EQ(tabs.tabIds(), unpinned);
        EXPECT_TRUE(pane.isNull()) << "the pane goes with its tab";
        EXPECT_EQ(tabs.panel(row.preview), nullptr);
    }
}

TEST_F(SideTabContentTest, OnlyChangesOfPinsBookSideStampOrFloatingRebuildTheList)
{
    struct Row {
        const char* name;
        std::function<void(SideTabInputs&)> edit;
        bool rebuilds;
        // False only for the left pin, whose preview tab takes the front away from `menu`.
        bool menuStaysInFront = true;
    };
    const QList<Row> rows = {
        {"main chapter", [](SideTabInputs& in) { in.chapterId = 99; }, false},
        {"text colour", [](SideTabInputs& in) { in.textColor = QColor(Qt::red); }, false},
        {"tint colour", [](SideTabInputs& in) { in.tintColor = QColor(Qt::blue); }, false},
        {"font size", [](SideTabInputs& in) { in.fontSize = 30; }, false},
        {"callbacks", [](SideTabInputs& in) { in.onChapterTap = [](qint64, bool) {}; }, false},
        {"book", [](SideTabInputs& in) { in.bookId = 8; }, true},
        {"stamp", [](SideTabInputs& in) { in.stamp = 123; }, true},
        {"floating chapter", [](SideTabInputs& in) { in.floatingId = 3; }, true},
        {"right pin on the left side", [](SideTabInputs& in) { in.fixRightId = 3; }, true},
        {"left pin (its tab comes to the front)", [](SideTabInputs& in) { in.fixLeftId = 3; }, true, false},
    };
    const QStringList before{u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row left its two-tab list in the store; without this the host would not
        // start from the defaults.
        ASSERT_TRUE(RvSpUtil::remove(TabConfigStore::kLeftKey).ok());
        SideTabContent& tabs = make(u"left"_s);
        ASSERT_EQ(tabs.tabIds(), before);
        QPointer<QWidget> shown = tabs.panel(u"menu"_s);
        // The stored list changes behind the host's back; only a rebuild reads it.
        store(TabConfigStore::kLeftKey,
              uR"([{"id":"card","order":0,"side":"left"},{"id":"menu","order":1,"side":"left"}])"_s);
        change(row.edit);
        // Only the first two ids are compared, because a left pin adds its tab at the end: a
        // rebuild gives `card`, `menu`, `previewLeft`, while an untouched list still begins with
        // `menu`, `gang`.
        EXPECT_EQ(tabs.tabIds().mid(0, 2) == QStringList({u"card"_s, u"menu"_s}), row.rebuilds) << tabs.tabIds().join(u',').toStdString();
        // With the preview in front, the `menu` panel is not kept alive, so the checks below would
        // not apply.
        if (!row.menuStaysInFront)
            continue;
        // After a rebuild `menu` has moved from index 0 to 1, so the front tab has to be followed
        // by id and not by index.
        EXPECT_EQ(tabs.currentTabId(), u"menu"_s) << "the tab in front stays in front";
        ASSERT_EQ(tabs.panel(u"menu"_s), shown.data()) << "the panel of a tab that stays is kept";
        // The main chapter row gives 99 on both sides although it rebuilds nothing, which shows
        // that new inputs reach the panel without a rebuild. In the other rows both sides are 0.
        EXPECT_EQ(static_cast<DummyPanel*>(shown.data())->chapterId, tabs.inputs().chapterId.value_or(0))
            << "a panel on show takes the new inputs";
    }
    // No row changes the side, so that comparison is tested directly on two sets of inputs,
    // without a host.
    EXPECT_TRUE(SideTabInputs{}.rebuildsFrom(SideTabInputs{.side = u"right"_s}));
}

TEST_F(SideTabContentTest, TheStripTakesANewTextColourWithoutANewList)
{
    SideTabContent& tabs = make(u"left"_s);
    ASSERT_TRUE(tabs.jumpToFirstOf({u"timeline"_s}));
    ASSERT_TRUE(inFront(u"timeline"_s));
    QPointer<QWidget> timeline = tabs.panel(u"timeline"_s);
    // A trap for an unwanted rebuild: reading this list would leave `card` alone and take
    // `timeline` out of the front.
    store(TabConfigStore::kLeftKey, uR"([{"id":"card","order":0,"side":"left"}])"_s);

    const QColor text(0x33, 0x66, 0x99);
    change([&](SideTabInputs& in) { in.textColor = text; });
    EXPECT_EQ(tabs.tabIds(), QStringList({u"menu"_s, u"gang"_s, u"card"_s, u"timeline"_s})) << "the list is not read again";
    EXPECT_EQ(tabs.currentTabId(), u"timeline"_s);
    EXPECT_EQ(tabs.panel(u"timeline"_s), timeline.data());
    EXPECT_EQ(tabs.pageView()->tabBar()->textColor(true), text);
    // Both strip colours come from the one input: unchanged for `true`, at 0.6 opacity for
    // `false`.
    EXPECT_EQ(tabs.pageView()->tabBar()->textColor(false), ThemeUtils::withOpacity(text, 0.6));
}

TEST_F(SideTabContentTest, APanelNotKeptAliveIsDroppedWhenItsTabLeavesTheFrontAndBuiltOnReturn)
{
    SideTabContent& tabs = make(u"left"_s);
    EXPECT_EQ(builds.value(u"menu"_s), 1);
    EXPECT_EQ(builds.value(u"gang"_s), 0) << "a tab's panel waits until the tab comes to the front";
    QPointer<QWidget> menu = tabs.panel(u"menu"_s);

    ASSERT_TRUE(tabs.jumpToFirstOf({u"timeline"_s}));
    ASSERT_TRUE(inFront(u"timeline"_s));
    // The wait ends when the tab change has settled; the old panel may still be queued for
    // deletion, and this carries it out before the check.
    settle();
    EXPECT_TRUE(menu.isNull()) << "目录 is not kept alive";
    QPointer<QWidget> timeline = tabs.panel(u"timeline"_s);
    ASSERT_NE(timeline, nullptr);

    ASSERT_TRUE(tabs.jumpToFirstOf({u"menu"_s}));
    ASSERT_TRUE(inFront(u"menu"_s));
    settle();
    EXPECT_EQ(builds.value(u"menu"_s), 2) << "built again on return";
    EXPECT_FALSE(timeline.isNull()) << "时间轴 is kept alive";
    // Polled, because the kept panel need not be hidden at the very moment the new tab settles.
    EXPECT_TRUE(waitUntil([&] { return !timeline->isVisible(); })) << "kept out of sight";
    EXPECT_EQ(builds.value(u"timeline"_s), 1);
}

// Drives the jumps through the controller instead of the host, first with no host, then across a
// handover between two hosts.
TEST_F(SideTabContentTest, JumpsAnswerFalseWithoutTheTabOrOnceTheHostIsGone)
{
    SideTabController controller;
    EXPECT_FALSE(controller.jumpToChapter()) << "no left host yet";

    make(u"left"_s, &controller);
    EXPECT_EQ(controller.host(), host.get());
    EXPECT_FALSE(controller.jumpPreview()) << "nothing pinned";
    EXPECT_TRUE(controller.jumpToGang());
    ASSERT_TRUE(inFront(u"gang"_s));
    EXPECT_TRUE(controller.jumpToChapter());
    ASSERT_TRUE(inFront(u"menu"_s));
    change([](SideTabInputs& in) { in.fixLeftId = 5; });
    ASSERT_TRUE(inFront(SideTabPanels::kPreviewLeft));
    // The pin has brought the preview to the front by itself, so the test leaves it first;
    // otherwise `jumpPreview` would have nothing to move.
    ASSERT_TRUE(controller.jumpToChapter());
    ASSERT_TRUE(inFront(u"menu"_s));
    EXPECT_TRUE(controller.jumpPreview());
    ASSERT_TRUE(inFront(SideTabPanels::kPreviewLeft));

    // A new left host binds itself; the old one going does not unbind it.
    SideTabInputs inputs = host->inputs();
    // Built while the first host is still alive, so the two overlap. When the first is destroyed
    // it must clear the controller only if it is still the one bound there.
    auto second = std::make_unique<SideTabContent>(panels, inputs, &controller);
    EXPECT_EQ(controller.host(), second.get());
    host.reset();
    EXPECT_EQ(controller.host(), second.get());
    second.reset();
    // The second host was given inputs that still carry the pin, so this false comes from the
    // missing host and not from a missing preview tab.
    EXPECT_FALSE(controller.jumpPreview());
    EXPECT_FALSE(controller.jumpToChapter());
    EXPECT_FALSE(controller.jumpToGang());
}

TEST_F(SideTabContentTest, ANarrowStripScrollsInsteadOfSqueezingTheTitles)
{
    struct Row {
        const char* name;
        int width;
        int tabs;
        double scale;
        bool scrolls;
    };
    // n × (3 × 14 × scale + 20)
    const QList<Row> rows = {
        {"just too narrow", 247, 4, 1.0, true},  {"just wide enough", 248, 4, 1.0, false},
        {"larger text", 300, 4, 1.5, true},      {"no tabs", 0, 0, 1.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SideTabContent::stripScrolls(row.width, row.tabs, row.scale), row.scrolls);
    }

    SideTabContent& tabs = make(u"left"_s, nullptr, 600);
    // Looked up afresh on each call, because a resize makes the scroll area come and go and a
    // stored pointer would go stale.
    auto scroller = [&] { return tabs.pageView()->tabBar()->findChild<QScrollArea*>(); };
    EXPECT_EQ(scroller(), nullptr) << "a wide bar shares its width among the tabs";
    tabs.resize(150, 500);
    settle();
    ASSERT_NE(scroller(), nullptr);
    // A maximum above 0 means the content is wider than the viewport, so the titles were not
    // squeezed into the 150 pixels.
    EXPECT_GT(scroller()->horizontalScrollBar()->maximum(), 0) << "the titles keep their width and scroll";
    EXPECT_EQ(tabs.currentTabId(), u"menu"_s);
    EXPECT_NE(tabs.panel(u"menu"_s), nullptr);
    tabs.resize(600, 500);
    settle();
    EXPECT_EQ(scroller(), nullptr);
}

TEST_F(SideTabContentTest, ARightClickOnTheStripOffersTheCustomisation)
{
    SideTabContent& tabs = make(u"right"_s);
    int customised = 0;
    tabs.onCustomize = [&] { ++customised; };
    // On a tab and on the strip around the tabs.
    QWidget* bar = tabs.pageView()->tabBar();
    // Three tabs share the bar's width, so a sixth of it falls in the middle of the first tab.
    QWidget* tab = bar->childAt(bar->width() / 6, bar->height() / 2);
    ASSERT_NE(tab, nullptr);
    for (QWidget* target : {tab, bar}) {
        const QPoint at(2, 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        // Reached only after `sendEvent` has returned, so the host has to open its menu without
        // blocking; a menu running its own loop would stop the test here.
        QMenu* menu = tabs.menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), u"自定义边栏"_s);
        EXPECT_FALSE(menu->actions().first()->icon().isNull());
        menu->actions().first()->trigger();
        // Triggering an action from code does not close its menu, so it is closed by hand before
        // the next target is tried.
        menu->close();
        settle();
    }
    EXPECT_EQ(customised, 2);

    // As a mouse gives it, on a tab and beside the tabs.
    for (QWidget* target : {tab, bar}) {
        // Sends a press and a release instead of a finished context menu event. The menu pointer
        // is tested before its visibility because there may be no menu yet.
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(3, 3));
        ASSERT_TRUE(waitUntil([&] { return tabs.menu() && tabs.menu()->isVisible(); }));
        tabs.menu()->actions().first()->trigger();
        tabs.menu()->close();
        settle();
    }
    EXPECT_EQ(customised, 4);
}

} // namespace
