/*
 * Checks the shelf's controller without its page: listing and walking the levels, topping,
 * renaming, deleting, the information texts, where writing continues, and the notice. Rows are
 * written through the DAOs, an action is called on the controller, and the outcome is read from
 * controller->state, from the store, or from the toast or dialog that appeared. Dialogs are
 * answered by tapping their buttons, and their effect is awaited. Several tests change the store
 * between listing and acting, because the controller must go by the stored row and not by its
 * listed copy.
 */
#include "app/pages/my_book/my_book_controller.h"
#include "support/wait_until.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/network/api/common_api.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/overlay_fixture.h"

#include <QSignalSpy>

namespace {

class MyBookControllerTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        // Preferences live in a temporary directory, so the notice's closing time written by a
        // test stays out of the user's own settings.
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // The request is answered at once, inside the call, with whatever noticeAnswer holds. A
        // test therefore fills noticeAnswer before updateNotice() and can check the state on the
        // next line.
        controller = std::make_unique<MyBookController>(
            [this](QObject*, std::function<void(const ApiResponse<BannerNoticeEntity>&)> callback) {
                ++noticeRequests;
                callback(noticeAnswer);
            });
    }
    void TearDown() override
    {
        // The controller goes first, while the preferences and the store still exist.
        controller.reset();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    static QString toastText()
    {
        // Empty when there has been no toast or its entry is gone, so a comparison with an
        // expected text simply fails.
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }

    QStringList shownNames() const { return texts(controller->state.records, &WriteBookBox::name); }

    // A missing row comes back as a default record. Tests that ask whether a row exists use
    // getBookById() and has_value() instead.
    WriteBookBox stored(qint64 id) { return must(WriteBookDao::getBookById(id)).value_or(WriteBookBox{}); }

    // A pid of 0 is the top level; otherwise it is the id of the category that holds the row.
    qint64 category(const QString& name, qint64 pid = 0) { return must(WriteBookDao::addBookType(name, pid)); }
    qint64 book(const QString& name, qint64 pid = 0) { return must(WriteBookDao::importBook(name, pid)); }

    QTemporaryDir prefs;
    std::unique_ptr<MyBookController> controller;
    ApiResponse<BannerNoticeEntity> noticeAnswer;
    int noticeRequests = 0;
};

TEST_F(MyBookControllerTest, LevelsListTheirRecordsWithCountsAndTheCrumbPathFollows)
{
    const qint64 outer = category(u"玄幻"_s);
    const qint64 inner = category(u"长篇"_s, outer);
    book(u"深处"_s, inner);
    book(u"外层"_s, outer);
    book(u"顶层"_s);

    controller->searchBook();
    EXPECT_EQ(shownNames(), (QStringList{u"玄幻"_s, u"顶层"_s}));
    // The two counts agree by chance: childCount takes the direct children 长篇 and 外层, while
    // childBookCount takes the books 外层 and 深处, the latter one level deeper.
    EXPECT_EQ(controller->state.records.first().childCount, 2);
    EXPECT_EQ(controller->state.records.first().childBookCount, 2) << "books of all sub-categories";
    EXPECT_TRUE(controller->state.coverPath.endsWith(u"cover/"_s));

    controller->addType(u"玄幻"_s, outer);
    controller->addType(u"长篇"_s, inner);
    EXPECT_EQ(shownNames(), QStringList{u"深处"_s});
    // The top, 玄幻 and 长篇. goType(1) below keeps the entries up to index 1, which makes 玄幻 the
    // current level again.
    ASSERT_EQ(controller->state.path.size(), 3);

    controller->goType(1);
    EXPECT_EQ(controller->state.currentId, outer);
    EXPECT_EQ(controller->state.path.size(), 2);
    EXPECT_EQ(shownNames(), (QStringList{u"长篇"_s, u"外层"_s}));

    controller->goType(0);
    EXPECT_EQ(controller->state.currentId, 0);
    EXPECT_EQ(controller->state.path.size(), 1);
    EXPECT_EQ(controller->state.path.first().name, u"全部作品"_s);
}

TEST_F(MyBookControllerTest, TopAndRenameChangeOnlyTheirFieldsAndNeverRecreateADeletedRecord)
{
    struct Case {
        const char* what;
        std::function<void(MyBookController&, qint64)> act;
    };
    const Case cases[] = {
        {"top", [](MyBookController& c, qint64 id) { c.topBook(id); }},
        {"rename", [](MyBookController& c, qint64 id) { c.renameBookType(id, u"新名"_s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = category(u"分类"_s);
        // The controller now holds a copy of the row without the new label. Writing that whole
        // copy back would undo the change made below, so the action has to start from the stored
        // row.
        controller->searchBook();
        // Changed elsewhere after the level was listed (a sync merge, another page).
        WriteBookBox meanwhile = stored(id);
        meanwhile.label = u"别处改的"_s;
        must(WriteBookDao::update(&meanwhile));
        // Five seconds in microseconds; currentTimeMillis() moves on by 5000, so the row's new
        // updateTime can be told from an older one.
        ctx.micros += 5'000'000;

        c.act(*controller, id);
        const WriteBookBox after = stored(id);
        EXPECT_EQ(after.label, u"别处改的"_s);
        EXPECT_EQ(after.updateTime, ctx.currentTimeMillis());

        must(WriteBookDao::deleteBook(id));
        // The same action on an id that is gone: an update that inserted a missing row would bring
        // the deleted record back.
        c.act(*controller, id);
        EXPECT_FALSE(must(WriteBookDao::getBookById(id)).has_value());
    }
}

TEST_F(MyBookControllerTest, ToppingPutsARecordAmongTheToppedByItsSortIndex)
{
    const qint64 a = book(u"甲"_s);
    const qint64 b = book(u"乙"_s);
    const qint64 c = book(u"丙"_s);
    // 丙 is topped before 甲 and still comes after it: among the topped, the order in which the rows
    // were made counts, not the order of topping. 乙 then falls between them, and a second
    // topBook() takes it off the top again, back behind both.
    controller->topBook(c);
    controller->topBook(a);
    EXPECT_EQ(shownNames(), (QStringList{u"甲"_s, u"丙"_s, u"乙"_s}));
    controller->topBook(b);
    EXPECT_EQ(shownNames(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));
    controller->topBook(b);
    EXPECT_EQ(shownNames(), (QStringList{u"甲"_s, u"丙"_s, u"乙"_s}));
}

TEST_F(MyBookControllerTest, ACategoryIsDeletedOnlyWhileEmptyCountedAtConfirmTime)
{
    const qint64 parent = category(u"父"_s);
    const qint64 child = category(u"子"_s, parent);
    controller->searchBook();

    // Still holding 子, the category is refused at once with a toast, before a dialog opens.
    controller->deleteBookType(stored(parent));
    EXPECT_EQ(toastText(), MyBookController::kCannotDeleteType);
    EXPECT_EQ(top<RvConfirmDialog>(), nullptr);

    // Emptied: the confirmation opens; a book moved in while it is open stops the delete.
    must(WriteBookDao::deleteBook(child));
    controller->deleteBookType(stored(parent));
    RvConfirmDialog* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    const qint64 arrived = book(u"刚移入"_s, parent);
    // The first refusal showed the same text, so the text alone would match before the tap had any
    // effect. Waiting for a different toast proves that the count was made again on confirming.
    const auto earlierToast = RvToast::lastToast();
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return RvToast::lastToast() != earlierToast; })) << "RvToast::lastToast() != earlierToast";
    EXPECT_EQ(toastText(), MyBookController::kCannotDeleteType);
    EXPECT_TRUE(must(WriteBookDao::getBookById(parent)).has_value());

    // With the late book gone, the same steps go through, so it was the book alone that stopped
    // the delete.
    must(WriteBookDao::deleteBook(arrived));
    controller->deleteBookType(stored(parent));
    confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !must(WriteBookDao::getBookById(parent)).has_value(); })) << "!must(WriteBookDao::getBookById(parent)).has_value()";
}

TEST_F(MyBookControllerTest, BookDeleteAsksFirstAndCancelKeepsTheBook)
{
    const qint64 id = book(u"留下"_s);
    controller->deleteBook(stored(id));
    RvConfirmDialog* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // The left button cancels and the right one confirms. The delete is awaited further down
    // because it may come after the tap has returned.
    tap(confirm->leftWell());
    EXPECT_TRUE(must(WriteBookDao::getBookById(id)).has_value());

    controller->deleteBook(stored(id));
    tap(top<RvConfirmDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !must(WriteBookDao::getBookById(id)).has_value(); })) << "!must(WriteBookDao::getBookById(id)).has_value()";
}

TEST_F(MyBookControllerTest, NewCategoryRefusesAnEmptyNameAndAsksForASync)
{
    QSignalSpy sync(controller.get(), &MyBookController::syncRequested);
    controller->createBookType(QString());
    EXPECT_EQ(toastText(), MyBookController::kEmptyTypeName);
    // Besides the toast, neither a row nor a sync request may come from the refused name.
    EXPECT_EQ(must(WriteBookDao::countWithTypeAndPid(0)), 0);
    EXPECT_EQ(sync.count(), 0);

    // Entering the category first makes it the current level, so the new one is made inside it and
    // shownNames() lists that one alone. Two spaces are not empty: the name is not trimmed before
    // the check.
    controller->addType(u"里层"_s, category(u"里层"_s));
    controller->createBookType(u"  "_s);
    EXPECT_EQ(shownNames(), QStringList{u"  "_s}) << "a name of spaces is kept as typed, in the current category";
    EXPECT_EQ(sync.count(), 1);
}

TEST_F(MyBookControllerTest, RenamingACategoryAcceptsAnEmptyName)
{
    const qint64 id = category(u"旧名"_s);
    controller->editBookType(stored(id));
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog starts with the present name. Clearing it and confirming is accepted here, unlike
    // in createBookType(), which refuses an empty name.
    EXPECT_EQ(dialog->field()->controller()->text(), u"旧名"_s);
    dialog->field()->controller()->setText(QString());
    tap(dialog->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return stored(id).name == QString(); })) << "stored(id).name == QString()";
}

TEST_F(MyBookControllerTest, InformationLinesOfBooksAndCategories)
{
    // updateTime keeps its default, which the text shows as 从未修改 instead of a date.
    WriteBookBox fresh;
    fresh.name = u"新书"_s;
    fresh.juanCount = 2;
    fresh.chapterCount = 5;
    fresh.textCount = 100;
    fresh.charCount = 120;
    // Built from local time and shown as local time, so the expected text holds in whatever time
    // zone the test runs. Day 9 and 8:05 check the padding to two digits.
    fresh.createTime = QDateTime(QDate(2025, 1, 9), QTime(8, 5)).toMSecsSinceEpoch();
    EXPECT_EQ(MyBookController::detailInfo(fresh),
              u"作品名：新书\n分卷数：2\n章节数：5\n字数(纯文字)：100\n字数(带标点)：120\n修改时间：从未修改\n创建时间：2025/01/09 08:05"_s);
    EXPECT_EQ(MyBookController::detailTitle(fresh), u"作品详细信息"_s);

    // The copy keeps the volume, chapter and character counts, yet none may appear: with isType
    // set, the text gives childBookCount instead and drops those lines.
    WriteBookBox type = fresh;
    type.isType = true;
    type.childBookCount = 7;
    type.updateTime = fresh.createTime;
    EXPECT_EQ(MyBookController::detailInfo(type),
              u"作品分类名：新书\n作品数：7\n修改时间：2025/01/09 08:05\n创建时间：2025/01/09 08:05"_s);
    EXPECT_EQ(MyBookController::detailTitle(type), u"作品分类详细信息"_s);
}

TEST_F(MyBookControllerTest, ContinueWritingOpensTheLastChapterOrElseTheDetailPage)
{
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书"_s, {}, {}, {}, {}, 0)));
    WriteBookBox theBook = must(WriteBookDao::getAllWithPid(0)).first();
    const QList<WriteChapterBox> chapters = must(WriteChapterDao::getAllChapterAndGang());
    qint64 firstChapter = 0;
    // Rows marked isGang are passed over. The id must not stay 0, because continueChapterId()
    // answers 0 for the detail page and the cases below could then no longer tell the two answers
    // apart.
    for (const WriteChapterBox& chapter : chapters) {
        if (!chapter.isGang)
            firstChapter = chapter.id;
    }
    ASSERT_NE(firstChapter, 0);

    struct Case {
        const char* what;
        qint64 lastOpen;
        qint64 expected;
    };
    // An id of 0 falls back to the latest edited chapter, but an id that no longer exists does
    // not: 424242 gives 0, even though the book still has a chapter.
    const Case cases[] = {
        {"nominal: the last opened chapter", firstChapter, firstChapter},
        {"edge: no last chapter, the latest edited chapter", 0, firstChapter},
        {"robustness: a last chapter that is gone opens the detail page", 424242, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set on the record in memory and not stored; continueChapterId() takes the field from its
        // argument and looks up the chapters in the store.
        theBook.lastOpenChapterId = c.lastOpen;
        EXPECT_EQ(must(MyBookController::continueChapterId(theBook)), c.expected);
    }

    must(WriteChapterDao::deleteChapter(firstChapter));
    theBook.lastOpenChapterId = 0;
    EXPECT_EQ(must(MyBookController::continueChapterId(theBook)), 0) << "no chapter left: the detail page";
}

TEST_F(MyBookControllerTest, NoticeComesFromASuccessfulAnswerAndClosingStoresTheTime)
{
    noticeAnswer.code = u"0"_s;
    // The data is filled in although the code reports no success, so it is the code that keeps the
    // notice away.
    noticeAnswer.data = BannerNoticeEntity{u"不显示"_s};
    controller->updateNotice();
    EXPECT_FALSE(controller->state.notice.has_value());

    noticeAnswer.code = u"1"_s;
    noticeAnswer.data = BannerNoticeEntity{u"<b>x</b>"_s};
    controller->updateNotice();
    EXPECT_EQ(controller->state.notice, u"<b>x</b>"_s);

    // The clock counts microseconds and the preference keeps milliseconds: 1'700'000'000'000'000
    // becomes 1'700'000'000'000, a value too large for 32 bits.
    ctx.micros = 1'700'000'000'000'000;
    controller->closeNotice();
    EXPECT_FALSE(controller->state.notice.has_value());
    EXPECT_EQ(RvSpUtil::getInt(CommonApi::kLastNoticeCloseTime), 1'700'000'000'000);
}

} // namespace
