// The editor's toolbar in the page and its customisation: the buttons the title bar shows (the
// default choice, no chapter, an empty choice, unknown and repeated ids), what the three
// preferences hold after each change, and the dialog's click, move and drag, reset and switches.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/edit_chapter/edit_action_menu_dialog.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_toolbar.h"
#include "app/pages/my_book/edit_chapter/menu_config_store.h"
#include "app/widgets/vn_app_bar.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_head_bar.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>

namespace {

// Turns a comma-separated text into a list of ids. Empty parts are skipped, so an empty text gives
// an empty list and not a list with one empty id.
QStringList split(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Compares three views of the same choice: the buttons in the title bar, the buttons in the dialog
// and the stored text. The first two are read from the widgets, not from the controller's state,
// so a bar or dialog that was not rebuilt is noticed.
class EditChapterToolbarTest : public EditChapterPageTest {
protected:
    // The ids of the title bar's action buttons in order, the more button last.
    static QStringList toolbar(EditChapterPage* page)
    {
        QStringList shown;
        QWidget* row = page->headBar()->actionsArea()->widget();
        // findChildren follows the order of the object tree, which need not be the order on
        // screen, so the buttons are sorted by their x position. The id is what follows "action_"
        // in the object name.
        QList<VnHeadButton*> buttons = row->findChildren<VnHeadButton*>();
        std::sort(buttons.begin(), buttons.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        for (VnHeadButton* button : buttons)
            shown.append(button->objectName().mid(QStringLiteral("action_").size()));
        return shown;
    }
    // Reads the text as stored, before any id is dropped or repeated for showing.
    static QString storedMenus() { return RvSpUtil::getString(MenuConfigStore::kMenusKey); }

    // The dialog as the "customMenu" entry opens it.
    EditActionMenuPanel* openDialog(EditChapterPage* page)
    {
        page->controller()->runToolbarAction(u"customMenu"_s);
        auto* card = top<RvCustomDialog>();
        // A failed expectation does not leave the function, so a missing dialog is also returned
        // as null and the caller has to check for it.
        EXPECT_NE(card, nullptr);
        return card ? card->findChild<EditActionMenuPanel*>() : nullptr;
    }
    static QStringList shownIn(RvReorderableWrap* wrap)
    {
        QStringList shown;
        // The panel has no wrap when no action is chosen, so a null wrap gives an empty list.
        for (int i = 0; wrap && i < wrap->count(); ++i)
            shown.append(wrap->itemAt(i)->objectName().mid(QStringLiteral("action_").size()));
        return shown;
    }
    static void click(QWidget* button)
    {
        auto* head = qobject_cast<VnHeadButton*>(button);
        // An assertion in a helper returns only from the helper. The test goes on, and its own
        // checks after the click then fail.
        ASSERT_NE(head, nullptr);
        // A designer's clicks are seconds apart, not within the repeated-click guard.
        RvMultiClickUtil::reset();
        QTest::mouseClick(head->button()->inkWell(), Qt::LeftButton);
        afterChange();
    }
    // The dialog and the page rebuild on the next turns.
    static void afterChange()
    {
        // Qt puts off widgets released with deleteLater, and ordinary event processing may leave
        // them in place. Sending these events first removes the replaced buttons, so the searches
        // by object name find only the new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
};

// The more button stands after the chosen actions, whatever they are, so it is added to each
// expected list.
const QStringList kMore = {u"more"_s};

TEST_F(EditChapterToolbarTest, TheTitleBarShowsTheStoredChoiceAsThePartSaysForEachStoredText)
{
    struct Row {
        const char* what;
        // No value means that the key is absent and the defaults apply. An empty text is a choice
        // of its own, with no actions at all, and the two must not be treated alike.
        std::optional<QString> stored;
        QStringList shown;
    };
    const std::vector<Row> rows = {
        {"nothing stored: the defaults", std::nullopt,
         split("undo,redo,toggleWord,reformat,findAndReplace,fullScreen,blackHouse,copy,export,delete,history")},
        {"empty: no action buttons", u""_s, {}},
        {"unknown ids are left out", u"copy,fromNewerVersion,history"_s, split("copy,history")},
        {"a repeated id shows twice", u"copy,attention,copy"_s, split("copy,attention,copy")},
    };
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The preference is set before the page opens, since this test checks what the page reads
        // when it is built.
        if (row.stored)
            ASSERT_TRUE(MenuConfigStore::save(*row.stored).ok());
        else
            ASSERT_TRUE(RvSpUtil::remove(MenuConfigStore::kMenusKey).ok());
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(toolbar(page), row.shown + kMore);
        // Closes this row's page, so the next one is built afresh from the next stored text.
        closePages();
        // Reading the choice never rewrites it.
        EXPECT_EQ(MenuConfigStore::loadString(), row.stored);
    }
}

TEST_F(EditChapterToolbarTest, WithNoChapterOpenOnlyFullScreenStandsInTheTitleBar)
{
    addBookWithFirstChapter();
    // No chapter has this id. The default actions are then left out except fullScreen, which needs
    // no chapter.
    EditChapterPage* page = openEditor(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(toolbar(page), split("fullScreen") + kMore);
}

TEST_F(EditChapterToolbarTest, UndoAndRedoAreLargerAndDimmedUntilTheyCanActLabelsMakeAllIconsEqual)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    // Looks the icon up at each call and does not keep it, because the change to labels rebuilds
    // the buttons.
    auto iconOf = [&](const QString& action) {
        auto* button = page->headBar()->findChild<VnHeadButton*>(u"action_"_s + action);
        return button ? button->findChild<VnSvgImage*>() : nullptr;
    };
    // The "more" button's face: the icon alone, on a fixed 32 × 32 button unless labels are shown.
    const auto moreLabelled = [&] {
        auto* more = page->headBar()->findChild<VnHeadButton*>(u"action_more"_s);
        const QList<QLabel*> labels = more ? more->findChildren<QLabel*>() : QList<QLabel*>{};
        return std::any_of(labels.cbegin(), labels.cend(), [](QLabel* l) { return l->text() == u"更多"_s; });
    };
    // Fixed means that minimum and maximum are both 32 × 32. Labels need more room, so this no
    // longer holds once they are shown.
    const auto moreFixed = [&] {
        auto* more = page->headBar()->findChild<VnHeadButton*>(u"action_more"_s);
        return more && more->minimumSize() == QSize(32, 32) && more->maximumSize() == QSize(32, 32);
    };
    EXPECT_FALSE(moreLabelled());
    EXPECT_TRUE(moreFixed());
    ASSERT_NE(iconOf(u"undo"_s), nullptr);
    EXPECT_EQ(iconOf(u"undo"_s)->side(), 24);
    EXPECT_EQ(iconOf(u"copy"_s)->side(), 22);
    // The effect sits on the icon's parent widget. A missing effect gives -1, which no real
    // opacity can equal, so it cannot pass for a dimmed or a full icon.
    auto opacity = [&](const QString& action) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(iconOf(action)->parentWidget()->graphicsEffect());
        return effect ? effect->opacity() : -1;
    };
    EXPECT_EQ(opacity(u"undo"_s), 0.5);
    // Sets the flag directly and checks at once, without running events in between. Only undo may
    // brighten, because redo has its own flag.
    page->controller()->state.canUndo = true;
    EXPECT_EQ(opacity(u"undo"_s), 1.0) << "the icon follows the flag without a rebuild";
    EXPECT_EQ(opacity(u"redo"_s), 0.5);

    page->controller()->setMenuShowText(true);
    settle();
    // With labels the larger size of undo and redo is dropped: 24 and 22 both become 18.
    EXPECT_EQ(iconOf(u"undo"_s)->side(), 18);
    EXPECT_EQ(iconOf(u"copy"_s)->side(), 18);
    EXPECT_NE(page->syncButton()->button()->minimumWidth(), 32) << "labels drop the fixed 32 × 32";
    EXPECT_TRUE(moreLabelled()) << "更多 under the icon";
    EXPECT_FALSE(moreFixed());
    EXPECT_TRUE(MenuConfigStore::isShowText());
}

TEST_F(EditChapterToolbarTest, TheDialogMovesActionsBetweenTheListsAndTheTitleBarFollowsAtOnce)
{
    const qint64 id = addBookWithFirstChapter();
    // The stored text holds an id this program does not know and a repeated one. The dialog shows
    // neither the unknown id nor a gap for it, but shows copy twice.
    ASSERT_TRUE(MenuConfigStore::save(u"undo,fromNewerVersion,copy,history,copy"_s).ok());
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditActionMenuPanel* panel = openDialog(page);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(shownIn(panel->inUseWrap()), split("undo,copy,history,copy"));
    EXPECT_EQ(panel->unusedButtons().size(), 14);
    // In here undo is not dimmed by what the field can undo.
    auto* undoIcon = panel->inUseWrap()->itemAt(0)->findChild<VnSvgImage*>();
    ASSERT_NE(undoIcon, nullptr);
    EXPECT_EQ(undoIcon->parentWidget()->graphicsEffect(), nullptr);

    // Clicking a chosen action sends it to the more menu; undo does not undo in here.
    click(panel->inUseWrap()->itemAt(0));
    EXPECT_EQ(shownIn(panel->inUseWrap()), split("copy,history,copy"));
    // The stored text and the state differ here: the text names copy once, while the state and the
    // bar keep both for as long as the page is open. The unknown id stays in the text and in the
    // state, so a choice made elsewhere is not lost by an edit here.
    EXPECT_EQ(storedMenus(), u"fromNewerVersion,copy,history"_s) << "stored once each";
    EXPECT_EQ(page->controller()->state.actionMenus, split("fromNewerVersion,copy,history,copy"));
    EXPECT_EQ(toolbar(page), split("copy,history,copy") + kMore);

    // Clicking an unused action appends it.
    click(panel->unusedButtons().first());
    // The action removed just before is the first of the unused ones again, and it goes to the end
    // of the chosen list, not back to its old place.
    EXPECT_EQ(shownIn(panel->inUseWrap()), split("copy,history,copy,undo"));
    EXPECT_EQ(toolbar(page), split("copy,history,copy,undo") + kMore);

    // The move actions of the wrap: the unknown id does not shift the shown positions.
    panel->inUseWrap()->moveToEnd(1);
    afterChange();
    // Position 1 among the shown buttons is history, which is position 2 in the state because the
    // unknown id stands at the front. Moving by the shown number alone would have moved the first
    // copy instead.
    EXPECT_EQ(shownIn(panel->inUseWrap()), split("copy,copy,undo,history"));
    EXPECT_EQ(page->controller()->state.actionMenus, split("fromNewerVersion,copy,copy,undo,history"));
    EXPECT_EQ(toolbar(page), split("copy,copy,undo,history") + kMore);
}

TEST_F(EditChapterToolbarTest, ALongPressDragInTheDialogReordersTheTitleBar)
{
    const qint64 id = addBookWithFirstChapter();
    ASSERT_TRUE(MenuConfigStore::save(u"undo,redo,copy"_s).ok());
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditActionMenuPanel* panel = openDialog(page);
    ASSERT_NE(panel, nullptr);
    RvReorderableWrap* wrap = panel->inUseWrap();
    ASSERT_NE(wrap, nullptr);
    // The button is pressed and held without moving, since only a long press starts a drag. The
    // wait ends when the wrap reports dragging, with up to three seconds allowed.
    QTest::mousePress(wrap->viewport(), Qt::LeftButton, {}, wrap->itemRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return wrap->dragState().isDragging(); }, 3000));
    // The target lies a quarter of a width to the right of the last button's centre, so it is past
    // its middle and the dragged button goes after it. Thus undo moves from first to last:
    // undo,redo,copy becomes redo,copy,undo.
    const QPoint afterHalfOfLast = wrap->itemRect(2).center() + QPoint(wrap->itemRect(2).width() / 4, 0);
    QTest::mouseMove(wrap->viewport(), afterHalfOfLast);
    QTest::mouseRelease(wrap->viewport(), Qt::LeftButton, {}, afterHalfOfLast);
    afterChange();
    EXPECT_EQ(storedMenus(), u"redo,copy,undo"_s);
    EXPECT_EQ(shownIn(panel->inUseWrap()), split("redo,copy,undo"));
    EXPECT_EQ(toolbar(page), split("redo,copy,undo") + kMore);
}

TEST_F(EditChapterToolbarTest, RemovingEveryActionStoresAnEmptyTextAndShowsNoData)
{
    const qint64 id = addBookWithFirstChapter();
    ASSERT_TRUE(MenuConfigStore::save(u"copy"_s).ok());
    EditChapterPage* page = openEditor(id);
    EditActionMenuPanel* panel = openDialog(page);
    ASSERT_NE(panel, nullptr);
    click(panel->inUseWrap()->itemAt(0));
    // With nothing left in use, the panel has no wrap at all and shows a message in its place.
    // Code that asks for the wrap has to expect null.
    EXPECT_EQ(panel->inUseWrap(), nullptr);
    bool noData = false;
    // isVisibleTo asks whether the label would show if the panel did, so a label that exists but
    // is hidden does not count.
    for (QLabel* label : panel->findChildren<QLabel*>())
        noData = noData || (label->isVisibleTo(panel) && label->text() == u"暂无数据"_s);
    EXPECT_TRUE(noData);
    // An empty text has to be stored, not the key removed, because a missing key would bring the
    // defaults back.
    EXPECT_EQ(MenuConfigStore::loadString(), std::optional<QString>(u""_s));
    EXPECT_TRUE(MenuConfigStore::load().isEmpty());
    EXPECT_EQ(toolbar(page), kMore);
}

TEST_F(EditChapterToolbarTest, ResetAfterConfirmationRestoresAllThreeSettings)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    EditActionMenuPanel* panel = openDialog(page);
    ASSERT_NE(panel, nullptr);
    // The two boxes and the removed action change each of the three settings away from its
    // default, so the reset has something to restore in all of them.
    tap(panel->reverseBox());
    afterChange();
    tap(panel->showTextBox());
    afterChange();
    click(panel->inUseWrap()->itemAt(0));
    EXPECT_FALSE(MenuConfigStore::isReverse());
    EXPECT_TRUE(MenuConfigStore::isShowText());
    // Turning the reverse setting off also moves the buttons to the left side of the bar.
    EXPECT_TRUE(page->headBar()->actionsArea()->alignment() & Qt::AlignLeft) << "left-aligned now";

    // The button is tapped right after other clicks, which the guard against repeated clicks could
    // otherwise swallow.
    RvMultiClickUtil::reset();
    tap(panel->resetButton()->findChild<RvInkWell*>());
    settle();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(MenuConfigStore::isShowText()) << "nothing changes before confirmation";
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return MenuConfigStore::isReverse(); }));
    EXPECT_FALSE(MenuConfigStore::isShowText());
    EXPECT_EQ(MenuConfigStore::load(), edit_action_menus::defaultValue());
    // The settings are already stored at this point, but the bar is rebuilt on a later turn, so
    // events are run before its buttons are read.
    settle();
    EXPECT_EQ(toolbar(page), edit_action_menus::defaultValue() + kMore);
}

// Writes three pictures to the temporary folder for a person to look at. The test itself checks
// only that they could be saved, and a later run replaces them because the names are fixed.
TEST_F(EditChapterToolbarTest, ScreenshotsOfTheToolbarAndTheDialog)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->headBar()->grab().save(QDir::temp().filePath(u"edit_chapter_toolbar.png"_s)));
    page->controller()->setMenuShowText(true);
    settle();
    EXPECT_TRUE(page->headBar()->grab().save(QDir::temp().filePath(u"edit_chapter_toolbar_labels.png"_s)));
    ASSERT_NE(openDialog(page), nullptr);
    settle();
    // The whole host is grabbed here, not the head bar, so that the dialog is in the picture.
    EXPECT_TRUE(host->grab().save(QDir::temp().filePath(u"edit_chapter_toolbar_dialog.png"_s)));
}

} // namespace
