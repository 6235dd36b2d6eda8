// The mind-map page on a fresh store: the head bar's buttons and more menu in each mode and from
// the recycle bin, a canvas edit saved 100 ms later and at once when the page closes, the outline,
// the style drawer, the picture export through the save dialog, and pictures of the page.
#include "app/pages/com_service/mind_map/mind_map_page.h"
#include "mind_map_test_support.h"

#include "app/pages/com_service/mind_map/mind_map_canvas_editor.h"
#include "app/pages/com_service/mind_map/mind_map_outline.h"
#include "app/pages/com_service/mind_map/mind_map_setting_view.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

#include <QDesktopServices>
#include <QImageReader>

namespace {

// The menu's order is kept, so comparing the result with a list checks the order of the entries as
// well as their texts.
QStringList texts(const QList<RvPopMenuItemData>& entries)
{
    QStringList out;
    for (const auto& entry : entries)
        out << entry.text;
    return out;
}

// Each test starts from one stored map of seven nodes: the root, the branch 第一卷[伏笔] with two
// children, and the branch 人物 with two children, the latter three stored as left. A test gets its
// page from open(), and at most one page is up at a time, since open() closes the one before.
class MindMapPageTest : public MindMapStoreTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines below already write to the preferences
        // and the map store.
        MindMapStoreTest::SetUp();
        ASSERT_TRUE(RvSpUtil::setBool(MindMapController::kFirstKey, false).ok());
        desktop.install();
        // With a handler set for the file scheme, QDesktopServices hands file URLs to sink and not
        // to the desktop. The handler holds for the whole process, so TearDown takes it away
        // again.
        QDesktopServices::setUrlHandler(u"file"_s, &sink, "deleteLater");
        map = addMap(u"长篇大纲"_s);
        const MindMapNodeBox a = addNode(map, map.rootNodeId, u"第一卷[伏笔]"_s);
        addNode(map, a.id, u"开端"_s);
        addNode(map, a.id, u"发展"_s);
        const MindMapNodeBox b = addNode(map, map.rootNodeId, u"人物"_s, u"left"_s);
        addNode(map, b.id, u"主角"_s, u"left"_s);
        addNode(map, b.id, u"反派"_s, u"left"_s);
    }
    void TearDown() override
    {
        // The page must go while the store is still up, because closing it can write an edit that
        // is still waiting to be saved.
        close();
        QDesktopServices::unsetUrlHandler(u"file"_s);
        MindMapStoreTest::TearDown();
    }
    void close()
    {
        if (!shown)
            return;
        navigator->pop();
        // The QPointer turns null only when the page object is destroyed. Waiting for that, and
        // not just for the pop, means that whatever the page does on its way out is done when
        // close() returns.
        EXPECT_TRUE(waitUntil([&] { return !shown; }));
    }
    // Reads the map afresh by its id, so the page starts from what the store holds now, then waits
    // until both the node tree and the canvas exist. Tests can therefore use either one at once.
    MindMapPage* open(bool fromTrash = false)
    {
        close();
        MindMapPage::Options options;
        options.fromTrash = fromTrash;
        auto* controller = new MindMapController(must(dao::box<MindMapBox>().get(map.id)), fromTrash);
        shown = new MindMapPage(options, controller);
        navigator->pushPage(shown, u"/MindMapPage"_s);
        EXPECT_TRUE(waitUntil([&] { return shown->controller()->state.root && shown->canvas(); }));
        return shown;
    }

    fakes::FakeDesktop desktop;
    QObject sink;
    MindMapBox map;
    QPointer<MindMapPage> shown;
};

TEST_F(MindMapPageTest, TheHeadBarOffersWhatEachModeAndTheRecycleBinAllow)
{
    MindMapPage* page = open();
    EXPECT_EQ(page->headButtons(), (QStringList{u"定位中心位置"_s, u"设置"_s, u"操作说明"_s, u"更多操作"_s}));
    EXPECT_EQ(texts(page->moreEntries()), (QStringList{u"导出为图片"_s, u"复制为文本"_s}));
    EXPECT_TRUE(page->canvas()->isEditable());
    saveScreenshot(host.get(), u"mind_map_page"_s);

    page->controller()->updateDateMode(1);
    ASSERT_TRUE(waitUntil([&] { return page->outline() && page->outline()->isVisible(); }));
    EXPECT_FALSE(page->canvas()) << "leaving the canvas disposes it";
    EXPECT_TRUE(page->headButtons().isEmpty());
    // Seven rows are the root, its two branches and their four children.
    EXPECT_EQ(page->outline()->outline()->rowCount(), 7);
    saveScreenshot(host.get(), u"mind_map_outline"_s);

    // This closes the first page, left on the outline, and open() waits for a canvas, so the new
    // page has to come up in canvas mode.
    MindMapPage* trash = open(true);
    EXPECT_EQ(trash->headButtons(), (QStringList{u"定位中心位置"_s, u"更多操作"_s}));
    EXPECT_EQ(texts(trash->moreEntries()), (QStringList{u"复制为文本"_s, u"恢复"_s, u"永久删除"_s}));
    EXPECT_FALSE(trash->canvas()->isEditable());
}

TEST_F(MindMapPageTest, ACanvasEditIsSavedLaterAndAtOnceWhenThePageCloses)
{
    MindMapPage* page = open();
    const auto node = find(page->controller()->state.root, u"人物"_s);
    page->canvasEditor()->runAction(node, MindMapNodeEdits::kFontBig);
    // Read straight after the action, before waitUntil gives the event loop a turn. A stored size
    // of 0 stands for a node without a size of its own.
    EXPECT_EQ(stored(node->id)->fontSize, 0) << "not yet";
    ASSERT_TRUE(waitUntil([&] { return stored(node->id)->fontSize == 20; }));

    page->canvasEditor()->runAction(node, MindMapNodeEdits::kBold);
    EXPECT_EQ(stored(node->id)->isBold, 0);
    // The page is closed without waiting for the delayed save, so the value checked next can only
    // come from the close.
    close();
    EXPECT_EQ(stored(node->id)->isBold, 1) << "the page's close makes the waiting save";
}

TEST_F(MindMapPageTest, TheGearOpensTheStylePanelAndAStyleChangeReachesTheCanvas)
{
    MindMapPage* page = open();
    page->controller()->showSetting();
    ASSERT_TRUE(waitUntil([&] { return page->scaffold()->isEndDrawerOpen(); }));
    // Only the picture needs this pause; the checks below do not depend on it.
    QTest::qWait(400);
    saveScreenshot(host.get(), u"mind_map_style_panel"_s);
    // Taken as a copy, because the change below gives the root a new rect.
    const QRectF before = *page->controller()->state.root->rect;
    // Level 1 goes from the built-in size 20 to 30. The height is compared without waiting, so the
    // canvas has to be laid out again within this call.
    page->settingView()->changeSize(1, 30);
    EXPECT_GT(page->controller()->state.root->rect->height(), before.height());
}

TEST_F(MindMapPageTest, ThePictureIsTheWholeMapAsAPng)
{
    MindMapPage* page = open();
    const QString path = dir.filePath(u"图.png"_s);
    // The fake dialog's answer must be in place before the export asks for a path.
    desktop.fileDialogs->answers = {path};
    page->chooseMore(u"0"_s);
    EXPECT_TRUE(RvDialog::isLoadingShown()) << "the overlay is up while the passes run on the event loop";
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    QImageReader reader(path);
    ASSERT_TRUE(reader.canRead());
    const QRectF bounds = MindMapExport::boundsOf(page->controller()->state.root);
    // The expected size comes from the same bounds and plan as the export uses, so the check
    // follows the map's real extent and holds no fixed numbers.
    const QSize expected = MindMapExport::plan(bounds.size()).value().pixels();
    EXPECT_EQ(reader.size(), expected);
    const QImage picture = reader.read();
    // A pixel close to the corner lies outside the boxes, so it shows that the picture is filled
    // with the page's background; 0xFFF5F5F5 counts when the theme sets none.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor::fromRgba(RvThemeManager::getCommonConfig().pageBgColor.value_or(0xFFF5F5F5)));
    EXPECT_FALSE(RvDialog::isLoadingShown());
}

TEST_F(MindMapPageTest, TheOutlinesEditAndDeleteChangeTheTree)
{
    MindMapPage* page = open();
    page->controller()->updateDateMode(1);
    ASSERT_TRUE(waitUntil([&] { return page->outline() != nullptr; }));
    const auto node = find(page->controller()->state.root, u"人物"_s);
    page->deleteNode(node);
    // Deleting asks first; the tap on the dialog's right button confirms it.
    tap(top<RvConfirmDialog>()->rightWell());
    // The record stays in the store and is only flagged, so stored() still finds it.
    ASSERT_TRUE(waitUntil([&] { return stored(node->id)->isDelete == 1; }));
    // Each level is indented by two spaces. The children of 人物 leave with it, which takes the
    // seven lines down to four.
    EXPECT_EQ(page->outline()->outline()->shownLines(),
              (QStringList{u"长篇大纲"_s, u"  第一卷[伏笔]"_s, u"    开端"_s, u"    发展"_s}));
}

} // namespace
