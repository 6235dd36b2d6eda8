#pragma once
// The editor page as the program opens it: a fresh store in a temporary folder, preferences in
// their own folder, the program's route table on a root navigator in an offscreen window with the
// overlay host, and the page reached through RouteMap::goEditChapterPage. Text is typed as an input
// method delivers it.
#include "../../../database/db_manager/dao_test_fixture.h"
#include "app/config/app_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"
#include "app/router/route_map.h"
#include "app/utils/write_count_util.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_icon_text_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/toast_util.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QInputMethodEvent>
#include <QTimer>

class EditChapterPageTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        routes = RouteMap::routeTable(app);
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        // The editor saves through the store as it closes: it goes before the store does.
        closePages();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }
    void closePages()
    {
        if (navigator)
            navigator->closeAll();
        // The closed controller is deleted on the next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A book with its default volume and first chapter; the chapter's id.
    qint64 addBookWithFirstChapter(const QString& name = u"长夜"_s)
    {
        EXPECT_TRUE(must(WriteBookDao::addBook(name, QString(), QString(), QString(), QString(), 0)));
        for (const WriteBookBox& book : must(WriteBookDao::getAll(true)))
            if (book.name == name && !book.isType)
                bookId = book.id;
        for (const WriteChapterBox& row : must(WriteChapterDao::getAllChapter(bookId)))
            if (row.name == u"第1章"_s)
                return row.id;
        ADD_FAILURE() << "the new book has no 第1章";
        return 0;
    }
    // A chapter long enough to scroll: `paragraphs` paragraphs that wrap over a few lines each.
    qint64 addLongChapter(int paragraphs = 120, const QString& book = u"长夜"_s)
    {
        const qint64 id = addBookWithFirstChapter(book);
        WriteChapterBox row = stored(id);
        QStringList lines;
        for (int i = 0; i < paragraphs; ++i)
            lines << u"　　第%1段，夜色很深，城门外的风一阵紧似一阵，他把灯笼举高了些。"_s.arg(i + 1);
        row.content = lines.join(u'\n');
        must(WriteChapterDao::update(&row, false));
        return id;
    }
    WriteChapterBox stored(qint64 id)
    {
        auto row = must(WriteChapterDao::getChapterById(id));
        EXPECT_TRUE(row.has_value()) << id;
        return row.value_or(WriteChapterBox{});
    }

    // The chapter holds `text` as a save leaves it: with its two counts, the caret at `caret`.
    void storeText(qint64 id, const QString& text, qint64 caret = 0)
    {
        WriteChapterBox row = stored(id);
        row.content = text;
        row.charCount = WriteTextCountUtil::charCount(text);
        row.textCount = WriteTextCountUtil::textCount(text);
        row.lastSelection = caret;
        must(WriteChapterDao::update(&row, false));
    }

    EditChapterPage* openEditor(qint64 chapterId)
    {
        RouteMap::goEditChapterPage(chapterId);
        auto* page = qobject_cast<EditChapterPage*>(navigator->current()->page);
        EXPECT_NE(page, nullptr) << "the route pushes the editor page";
        if (page)
            settle();
        return page;
    }
    static ChapterContentEdit* content(EditChapterPage* page) { return page->writingColumn()->contentEdit(); }

    // What an input method sends: committed text, or a preedit still open.
    static void commit(QWidget* edit, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(edit, &event);
    }
    static void compose(QWidget* edit, const QString& preedit)
    {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(edit, &event);
    }
    static void caretToEnd(ChapterContentEdit* edit) { edit->moveCursor(QTextCursor::End); }

    void pressBack(EditChapterPage* page)
    {
        VnHeadButton* back = page->backButton();
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->button(), nullptr);
        // An author's two back clicks are seconds apart, not within the repeated-click guard.
        RvMultiClickUtil::reset();
        QTest::mouseClick(back->button()->inkWell(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return navigator->current()->name == u"/Page"_s; })) << "back leaves the editor";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The text of the toast shown last; empty when none is shown.
    QString lastToastText() const
    {
        const auto toasts = overlay->toasts();
        auto* toast = toasts.isEmpty() ? nullptr : qobject_cast<ToastChild*>(toasts.last());
        return toast ? toast->text() : QString();
    }

    // Waits for the rebuild that an update of the controller schedules.
    static void rebuilt(EditChapterPage* page)
    {
        auto* builder = page->findChild<RvPageBuilderBase*>();
        ASSERT_TRUE(waitUntil([&] { return !builder->rebuildPending(); }));
        settle();
    }
    // As a real time-out: a single-shot timer is no longer running when it fires (else it would
    // fire once more, later, on its own).
    static void fire(QTimer* timer)
    {
        if (timer->isSingleShot())
            timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
    }
    // The page's first build and the controller's next-turn work.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir prefs;
    AppContext app;
    platform::state::RouteTable routes;
    qint64 bookId = 0;
};
