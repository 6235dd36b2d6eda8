// The outline list's logic on a fresh store: loading a folder with its child counts, the path,
// new rows last, renames, the drag order, the delete choices, the neighbours of an item, and
// following the store's change notices.
#include "app/pages/my_book/book_detail/book_gang_controller.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "gang_test_support.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/fake_open_chapter_panes.h"

#include <QLabel>
#include <QSignalSpy>

using Pane = OpenChapterPanes::Pane;

namespace {

// Each test gets its own controller, whose pane lookup always returns the fake panes. A test can
// therefore open an item in a pane and check what the controller does to that pane's copy.
class BookGangControllerTest : public GangStoreTest {
protected:
    // The base runs first because setBookId takes the `book` id the base class holds; a controller
    // without its book would have no folder to list.
    void SetUp() override
    {
        GangStoreTest::SetUp();
        controller = std::make_unique<BookGangController>([this]() -> OpenChapterPanes* { return &panes; });
        controller->setBookId(book);
    }
    void TearDown() override
    {
        // Destroyed before the base tears down, so the controller is no longer there to react
        // while the rest of the fixture goes away.
        controller.reset();
        GangStoreTest::TearDown();
    }
    QStringList shown() const { return names(controller->state.list); }
    // Works on the topmost input dialog and presses its confirm button. A failed ASSERT in here
    // returns from this helper only, so the calling test runs on.
    void typeAndConfirm(const QString& text)
    {
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->controller()->setText(text);
        tap(dialog->confirmWell());
    }
    // Closes from the top down until no route is left. Tests that loop over cases call it so that
    // the next case's top<>() finds its own dialog and not one left over.
    void closeOverlays()
    {
        while (overlay->topRoute())
            overlay->topRoute()->close();
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }

    // Declared before `controller`: members are destroyed in reverse order, so the panes that the
    // controller's lambda points to outlive it.
    FakeOpenChapterPanes panes;
    std::unique_ptr<BookGangController> controller;
};

TEST_F(BookGangControllerTest, AFolderListsItsLiveRowsWithTheirLiveChildCounts)
{
    const qint64 part = folder(u"第一部"_s);
    add(u"开篇"_s);
    add(u"甲"_s, part);
    folder(u"子分类"_s, part);
    // The folder gets three children, and this one goes to the bin at once. With 甲 and 子分类 left,
    // its childCount must read 2.
    must(WriteChapterDao::moveToTrash(add(u"废"_s, part)));
    const qint64 empty = folder(u"空分类"_s);

    controller->onRefresh();
    // Folders and items stand mixed in the order they were added, and rows inside 第一部 do not show
    // at the top level.
    EXPECT_EQ(shown(), (QStringList{u"第一部"_s, u"开篇"_s, u"空分类"_s}));
    EXPECT_EQ(controller->state.list.at(0).childCount, 2) << "items and folders, the binned one not";
    EXPECT_EQ(controller->state.list.at(2).childCount, 0);
    EXPECT_EQ(controller->state.list.at(2).id, empty);

    // The path: in, back by a crumb, and the last crumb reloads the same folder.
    controller->addType(u"第一部"_s, part);
    // Entering a folder sets typeId, appends to the path and loads the rows by itself; no
    // onRefresh is needed in between.
    EXPECT_EQ(controller->state.typeId, part);
    EXPECT_EQ(shown(), (QStringList{u"甲"_s, u"子分类"_s}));
    EXPECT_EQ(controller->state.path, (QList<BookGangType>{BookGangType::root(), {part, u"第一部"_s}}));
    // Set up only after the folder was entered, so that load is not counted and the crumb's own
    // reload must bring the count to 1.
    QSignalSpy loads(controller.get(), &BookGangController::rowsLoaded);
    controller->onChangeType(1);
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(controller->state.typeId, part);
    // The argument is a position in the path, not a folder id: 0 is the root crumb, and everything
    // behind it is cut off, leaving a path of length 1.
    controller->onChangeType(0);
    EXPECT_EQ(controller->state.typeId, 0);
    EXPECT_EQ(controller->state.path.size(), 1);
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(BookGangControllerTest, NewRowsComeLastAndEmptyNamesKeepTheDialogOpen)
{
    const qint64 parent = folder(u"分类"_s);
    add(u"甲"_s, parent);
    // A top-level row of a different book, which must not turn up in the list of this one.
    add(u"另一本的"_s, 0, false, must(WriteBookDao::importBook(u"别的书"_s, 0)));
    controller->addType(u"分类"_s, parent);
    add(u"乙"_s, parent);
    controller->onRefresh();

    struct Case {
        const char* name;
        bool folder;
        QString title;
    };
    const Case cases[] = {{"item", false, u"新建大纲"_s}, {"folder", true, u"新建大纲分类"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the ids given to addGang's callback. The folder case passes no callback, so
        // only the item case checks this list.
        QList<qint64> added;
        if (c.folder)
            controller->addGangType();
        else
            controller->addGang([&](qint64 id) { added << id; });
        // The empty name is refused with a toast. The next typeAndConfirm depends on the dialog
        // staying open, because it types into that same dialog.
        typeAndConfirm(QString());
        EXPECT_EQ(lastToastText(), BookGangController::kEmptyName);
        EXPECT_NE(top<RvInputDialog>(), nullptr) << "the dialog stays open";
        typeAndConfirm(u"  "_s);
        ASSERT_TRUE(waitUntil([&] { return shown().last() == u"  "_s; })) << "blanks are a name";
        const WriteChapterBox last = controller->state.list.last();
        EXPECT_EQ(last.isType, c.folder);
        // A new row lands in the folder being shown, not at the top level.
        EXPECT_EQ(last.pid, parent);
        EXPECT_EQ(last.juanId, -1);
        EXPECT_EQ(last.updateTime, 0) << "never edited";
        // Exactly one id, although confirm was pressed twice: the refused empty name must not have
        // run the callback.
        if (!c.folder)
            EXPECT_EQ(added, QList<qint64>{last.id});
        closeOverlays();
    }
    // With both cases done, two new rows stand behind 甲 and 乙, and the old first row has kept its
    // place.
    EXPECT_EQ(controller->state.list.first().name, u"甲"_s);
}

TEST_F(BookGangControllerTest, ARenameStoresAnyTextAndReachesTheEditorsCopies)
{
    const qint64 id = add(u"旧名"_s);
    const qint64 f = folder(u"分类"_s);
    controller->onRefresh();
    // The pane now holds its own copy of the item, old name included, together with text that the
    // store does not have yet.
    panes.open(Pane::Floating, id, u"　　窗里的字"_s);
    const WriteChapterBox item = controller->state.list.first();
    controller->rename(item);
    EXPECT_EQ(top<RvInputDialog>()->field()->controller()->text(), u"旧名"_s);
    typeAndConfirm(u"新名"_s);
    ASSERT_TRUE(waitUntil([&] { return stored(id).name == u"新名"_s; }));
    EXPECT_EQ(stored(id).version, 1);
    EXPECT_EQ(panes.copy(Pane::Floating)->name, u"新名"_s);
    // Saving the pane's copy after the rename is the risky order: a copy still carrying 旧名 could
    // write the old name back over the new one.
    must(panes.flushPendingSaves());
    EXPECT_EQ(stored(id).name, u"新名"_s) << "the pane's save keeps the new name";
    closeOverlays();
    // Calls the storing step without the dialog. The dialog for new rows refuses an empty name,
    // while this path stores it as given.
    controller->storeName(f, QString());
    EXPECT_EQ(stored(f).name, QString()) << "a rename does not check the text";
}

TEST_F(BookGangControllerTest, ADropNumbersTheWholeFolderInOneWriteWithoutItsOldTexts)
{
    const qint64 a = add(u"甲"_s);
    const qint64 f = folder(u"分类"_s);
    const qint64 b = add(u"乙"_s);
    controller->onRefresh();
    // Typed in the editor after the list was loaded.
    WriteChapterBox typed = stored(b);
    typed.content = u"新写的"_s;
    must(WriteChapterDao::update(&typed));
    // Read after the typed text was saved, so the later comparison shows that the drop alone
    // leaves the version as it was.
    const qint64 versionB = stored(b).version;
    // Moves the test's clock on, so an updateTime equal to the new time can come only from the
    // drop and not from the rows' earlier writes.
    ctx.advanceMillis(1000);
    const qint64 stamps = ctx.editStamps;

    QSignalSpy written(controller.get(), &BookGangController::orderStored);
    // A move, not an exchange: the row at 2 goes to 0 and the others shift down. From 甲, 分类, 乙
    // this gives 乙, 甲, 分类; trading places would give 乙, 分类, 甲.
    controller->swap(2, 0);
    EXPECT_EQ(shown(), (QStringList{u"乙"_s, u"甲"_s, u"分类"_s}));
    // Read before the write's answer: the reads wait for it.
    const qint64 now = ctx.currentTimeMillis();
    // Every row of the folder is numbered from 0 and gets the same time, the folder row included.
    for (auto [id, index] : {std::pair{b, 0}, {a, 1}, {f, 2}}) {
        EXPECT_EQ(stored(id).sortIndex, index);
        EXPECT_EQ(stored(id).updateTime, now);
    }
    EXPECT_EQ(stored(b).content, u"新写的"_s) << "the list's old text is not written back";
    EXPECT_EQ(stored(b).version, versionB);
    ASSERT_TRUE(written.wait(15000));
    // Three rows were written, yet the stamp counter rises by one, so the whole drop counts as a
    // single edit.
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    // A fresh read from the store must give the order already on show, or the next refresh would
    // make the rows jump.
    const QList<WriteChapterBox> again = must(WriteChapterDao::getAllGang(book, 0));
    EXPECT_EQ(names(again), shown());
    // Out of range or in place: nothing.
    controller->swap(0, 0);
    controller->swap(5, 0);
    EXPECT_FALSE(written.wait(100));
    EXPECT_EQ(ctx.editStamps, stamps + 1);
}

TEST_F(BookGangControllerTest, NextAndPreviousWalkTheItemsOfTheFolderShown)
{
    const qint64 a = add(u"甲"_s);
    folder(u"分类"_s);
    const qint64 b = add(u"乙"_s);
    const qint64 c = add(u"丙"_s);
    const qint64 elsewhere = 999;
    controller->onRefresh();
    struct Case {
        const char* name;
        qint64 id;
        std::optional<qint64> next;
        std::optional<qint64> last;
    };
    // The list is 甲, 分类, 乙, 丙. From 甲 the next item is 乙, and from 乙 the previous is 甲, as folders
    // are passed over both ways. An unknown id still gets the first item as its next.
    const Case cases[] = {
        {"first item", a, b, std::nullopt},
        {"middle item, the folder between skipped", b, c, a},
        {"last item", c, std::nullopt, b},
        {"an id not in the folder: next is the first, previous none", elsewhere, a, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(controller->findNextGangId(row.id), row.next);
        EXPECT_EQ(controller->findLastGangId(row.id), row.last);
    }
    // The inner call creates the folder before addType enters it. 甲 still exists in the store, but
    // the search covers only the folder shown, and that has no rows.
    controller->addType(u"空"_s, folder(u"空"_s));
    EXPECT_EQ(controller->findNextGangId(a), std::nullopt) << "an empty folder";
    EXPECT_EQ(controller->firstItemId(), std::nullopt);
}

TEST_F(BookGangControllerTest, DeletingAsksFirstAndAFolderWithRowsAsksWhatBecomesOfThem)
{
    struct Case {
        const char* name;
        // Used as the row number in the action sheet, so it depends on the order in which the
        // sheet lists its choices.
        int choice; // 0: lift up, 1: delete with
        QStringList topAfter;
        bool itemBinned;
    };
    const Case cases[] = {
        {"lift up", 0, {u"开篇"_s, u"甲"_s, u"子"_s}, false},
        {"delete with", 1, {u"开篇"_s}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new book for each case keeps the rows of the case before out of the list, and the
        // changed id takes the controller back to the top level.
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        controller->setBookId(book);
        add(u"开篇"_s);
        const qint64 f = folder(u"分类"_s);
        const qint64 item = add(u"甲"_s, f);
        const qint64 sub = folder(u"子"_s, f);
        // Two levels below the deleted folder, to tell a delete that reaches the whole subtree
        // from one that stops at the direct children.
        const qint64 deep = add(u"孙"_s, sub);
        panes.copies.clear();
        panes.open(Pane::FixLeft, deep, u"　　未存的字"_s);
        controller->onRefresh();
        QList<qint64> after;
        controller->deleteGang(controller->state.list.at(1), [&](qint64 id) { after << id; });
        auto* sheet = top<RvActionListBottomSheet>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->rows().size(), 2);
        // Only direct children are counted: 甲 and 子 make 2, and 孙 inside 子 is left out.
        EXPECT_TRUE(sheet->titleLabel()->text().contains(u"其中还有 2 项"_s));
        tap(sheet->rows().at(c.choice));
        ASSERT_TRUE(waitUntil([&] { return !after.isEmpty(); }));
        // The callback names the deleted folder alone, even when its contents went with it.
        EXPECT_EQ(after, QList<qint64>{f});
        EXPECT_EQ(shown(), c.topAfter);
        EXPECT_EQ(stored(item).isDelete, c.itemBinned);
        if (c.itemBinned) {
            EXPECT_TRUE(panes.letGoIds.contains(deep)) << "the pane showing a binned item lets it go first";
            EXPECT_EQ(stored(deep).content, u"　　未存的字"_s) << "its typing is stored into the binned row";
            // Folders do not go to the bin with their items: 子 has no row left, while 甲 and 孙
            // remain as binned rows.
            EXPECT_FALSE(must(WriteChapterDao::getChapterById(sub)));
        } else {
            // Lifting up changes only the direct children. 子 moves to the top level and 孙 stays
            // inside it.
            EXPECT_EQ(stored(sub).pid, 0);
            EXPECT_EQ(stored(deep).pid, sub);
        }
        closeOverlays();
    }
}

TEST_F(BookGangControllerTest, AnItemGoesToTheBinAndAnEmptyFolderForGoodAfterTheirQuestion)
{
    const qint64 item = add(u"甲"_s);
    const qint64 f = folder(u"空分类"_s);
    controller->onRefresh();
    struct Case {
        const char* name;
        int row;
        QString title;
        QString message;
    };
    // Both cases use row 0: once the item is in the bin, the folder that stood at 1 has moved up
    // to 0.
    const Case cases[] = {
        {"item", 0, u"删除大纲"_s, u"确定将 [ 甲 ] 移动到废纸篓吗？"_s},
        {"empty folder", 0, u"删除大纲分类"_s, u"确定将 [ 空分类 ] 永久删除吗？"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->deleteGang(controller->state.list.at(c.row));
        auto* dialog = top<RvConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(c.title)) << labels.join(u'|').toStdString();
        EXPECT_TRUE(labels.contains(c.message)) << labels.join(u'|').toStdString();
        tap(dialog->rightWell());
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }
    // The two deletes end differently: the item keeps its row with the delete flag set, while the
    // folder's row is gone and leaves one delete record behind.
    EXPECT_TRUE(stored(item).isDelete);
    EXPECT_FALSE(must(WriteChapterDao::getChapterById(f)));
    EXPECT_EQ(deleteRecordsFor(f), 1);
    EXPECT_TRUE(controller->state.list.isEmpty());
}

TEST_F(BookGangControllerTest, TheDetailsShowCountsAndTimes)
{
    WriteChapterBox row;
    row.name = u"大纲一"_s;
    // The two counts differ on purpose; equal numbers would hide a mix-up of 字数 and 字符数.
    row.textCount = 12;
    row.charCount = 15;
    // Shown in the machine's own time zone.
    row.createTime = QDateTime(QDate(2025, 3, 7), QTime(9, 5)).toMSecsSinceEpoch();
    // updateTime still has its default here, which the text shows as 从未修改 instead of a date.
    EXPECT_EQ(BookGangController::detailText(row),
              u"大纲名：大纲一\n字数：12\n字符数：15\n修改时间：从未修改\n创建时间：2025/03/07 09:05"_s);
    row.updateTime = QDateTime(QDate(2025, 3, 8), QTime(23, 59)).toMSecsSinceEpoch();
    EXPECT_TRUE(BookGangController::detailText(row).contains(u"修改时间：2025/03/08 23:59"_s));
}

TEST_F(BookGangControllerTest, TheListFollowsTheStoreWithoutReloadingForCounts)
{
    const qint64 id = add(u"甲"_s);
    const qint64 f = folder(u"分类"_s);
    controller->onRefresh();
    QSignalSpy loads(controller.get(), &BookGangController::rowsLoaded);
    QSignalSpy changed(controller.get(), &BookGangController::rowsChanged);

    // The editor's save of the item: its row takes the new counts.
    WriteChapterBox saved = stored(id);
    saved.content = u"一二三四五"_s;
    saved.charCount = 5;
    saved.textCount = 5;
    must(WriteChapterDao::update(&saved));
    // Checked without any wait: the row has taken the new count by the time update returns, and
    // rowsChanged was sent once for it.
    EXPECT_EQ(controller->state.list.first().charCount, 5);
    EXPECT_EQ(changed.count(), 1);
    // A queued reload would run here, so the zero below is not merely a reload that had yet to
    // start.
    QCoreApplication::processEvents();
    EXPECT_EQ(loads.count(), 0) << "a count change reloads nothing";

    // A row added to a listed folder elsewhere (a sync, the editor's own dialog): one reload.
    add(u"外来"_s, f);
    add(u"外来二"_s, f);
    // Two adds in a row lead to one reload that already sees both children; the events processed
    // further down would bring out a second one.
    EXPECT_TRUE(waitUntil([&] { return loads.count() == 1; }));
    EXPECT_EQ(controller->state.list.at(1).childCount, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(loads.count(), 1);

    // Counts handed over by the editor without a store write.
    controller->updateSelectionQty(id, 9, 8);
    // The first number is taken as charCount, so the 5 from the save above becomes 9 in the list.
    EXPECT_EQ(controller->state.list.first().charCount, 9);
    controller->updateSelectionQty(f, 9, 8);
    EXPECT_EQ(controller->state.list.at(1).charCount, 0) << "folders are skipped";
}

TEST_F(BookGangControllerTest, AnotherBookStartsAtItsTopLevel)
{
    const qint64 f = folder(u"分类"_s);
    controller->addType(u"分类"_s, f);
    // Setting the book already shown returns false and leaves the open folder alone, so a repeated
    // call does not throw the user back to the top.
    EXPECT_FALSE(controller->setBookId(book));
    EXPECT_EQ(controller->state.typeId, f);
    // Any other id will do here: the return to the root is checked on typeId and path, not on
    // rows.
    EXPECT_TRUE(controller->setBookId(book + 1));
    EXPECT_EQ(controller->state.typeId, 0);
    EXPECT_EQ(controller->state.path, QList<BookGangType>{BookGangType::root()});
}

} // namespace
