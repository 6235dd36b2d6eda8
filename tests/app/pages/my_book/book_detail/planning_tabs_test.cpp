// How the two hosts build a side list of a book: the book detail page's tab with the book id only,
// the editor's side tab with the side bar's inputs (given again while shown) and the open editor's
// "no chapter"; and one controller shared by the tabs of a type, removed with the last of them.
#include "app/config/app_context.h"
#include "app/pages/my_book/book_detail/planning_editor.h"
#include "app/pages/my_book/book_detail/planning_tabs.h"
#include "app/pages/my_book/book_detail/shared_tab_controller.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using platform::state::Registry;

namespace {

class ListController : public RvPageController {
public:
    int closes = 0;

protected:
    void onClose() override
    {
        ++closes;
        RvPageController::onClose();
    }
};

// A tab as the hosts expect one: made with a host, given new ones, holding the shared controller.
class ListTab : public QWidget {
public:
    explicit ListTab(PlanningTabHost host, ListController* offered = nullptr)
        : _controller(shared_tab_controller::hold<ListController>(offered)), host(std::move(host))
    {
    }
    ~ListTab() override { shared_tab_controller::release<ListController>(_controller); }
    void setHost(PlanningTabHost next)
    {
        host = std::move(next);
        ++hostChanges;
    }
    ListController* controller() const { return _controller; }

    QPointer<ListController> _controller;
    PlanningTabHost host;
    int hostChanges = 0;
};

class FakePlanningEditor : public PlanningEditor {
public:
    void showNoChapter() override { ++noChapters; }
    int noChapters = 0;
};

class PlanningTabsTest : public ::testing::Test {
protected:
    void TearDown() override { Registry::instance().clear(); }
    AppContext app;
};

TEST_F(PlanningTabsTest, TheBookDetailPageGivesTheBookIdOnly)
{
    std::unique_ptr<QWidget> built(planning_tabs::detailTab<ListTab>()(app, 42));
    auto* tab = dynamic_cast<ListTab*>(built.get());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->host.bookId, 42);
    EXPECT_FALSE(tab->host.onChapterTap) << "the detail form has no tap callback";
    EXPECT_FALSE(tab->host.textColor) << "nor a colour";
    EXPECT_FALSE(tab->host.editChapterId);
}

TEST_F(PlanningTabsTest, TheEditorsSideTabGivesItsInputsAndTheEditorsNoChapter)
{
    SideTabPanels panels;
    planning_tabs::addSideTab<ListTab>(panels, u"gang"_s, app);
    ASSERT_TRUE(panels.has(u"gang"_s));
    SystemTabInfo info;
    for (const SystemTabInfo& tab : panels.systemTabs())
        if (tab.id == u"gang"_s)
            info = tab;
    ASSERT_TRUE(info.builder && info.refresh);

    QList<std::pair<qint64, bool>> taps;
    QList<qint64> floated;
    SideTabInputs inputs;
    inputs.bookId = 7;
    inputs.chapterId = 70;
    inputs.floatingId = 71;
    inputs.fixLeftId = 72;
    inputs.fixRightId = 73;
    inputs.textColor = QColor(Qt::red);
    inputs.onChapterTap = [&](qint64 id, bool needSave) { taps.append({id, needSave}); };
    inputs.onFloating = [&](qint64 id) { floated.append(id); };
    std::unique_ptr<QWidget> built(info.builder(inputs));
    auto* tab = dynamic_cast<ListTab*>(built.get());
    ASSERT_NE(tab, nullptr);
    const PlanningTabHost& host = tab->host;
    EXPECT_EQ(host.bookId, 7);
    EXPECT_EQ(host.editChapterId, 70);
    EXPECT_EQ(host.floatingChapterId, 71);
    EXPECT_EQ(host.fixLeftChapterId, 72);
    EXPECT_EQ(host.fixRightChapterId, 73);
    EXPECT_EQ(host.textColor, QColor(Qt::red));
    host.onChapterTap(5, false);
    host.onOpenFloating(6);
    EXPECT_EQ(taps, (QList<std::pair<qint64, bool>>{{5, false}}));
    EXPECT_EQ(floated, QList<qint64>{6});

    // "No chapter" reaches the editor installed at the call, and nothing without one.
    host.onNoChapter();
    FakePlanningEditor editor;
    app.planningEditor = &editor;
    host.onNoChapter();
    EXPECT_EQ(editor.noChapters, 1);
    app.planningEditor = nullptr;

    inputs.bookId = 8;
    info.refresh(tab, inputs);
    EXPECT_EQ(tab->hostChanges, 1);
    EXPECT_EQ(tab->host.bookId, 8);
}

TEST_F(PlanningTabsTest, TabsOfOneTypeShareOneControllerUntilTheLastLetsGo)
{
    auto& registry = Registry::instance();
    auto* detail = new ListTab({}, new ListController);
    ListController* shared = detail->controller();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(registry.findOrNull<ListController>(), shared);
    EXPECT_TRUE(shared->isStarted());

    // The side tab offers its own; the registered one is returned and the offered one dropped.
    QPointer<ListController> offered = new ListController;
    auto* side = new ListTab({}, offered);
    EXPECT_EQ(side->controller(), shared);
    EXPECT_FALSE(offered.isNull() ? false : offered->isStarted());
    auto* third = new ListTab({});
    EXPECT_EQ(third->controller(), shared);

    delete side;
    delete third;
    EXPECT_EQ(registry.findOrNull<ListController>(), shared) << "the detail tab still holds it";
    EXPECT_EQ(shared->closes, 0);
    delete detail;
    EXPECT_FALSE(registry.isRegistered<ListController>());
    EXPECT_EQ(shared->closes, 1);
}

} // namespace
