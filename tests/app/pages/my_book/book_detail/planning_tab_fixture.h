#pragma once
// A fresh store, the library's preferences and the overlay host for the card and mark tabs, with
// short ways to make books, card types, cards, chapters and marks.
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "fake_planning_editor.h"
#include "../shelf_store_fixture.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "platform/state/registry.h"

class PlanningTabTest : public ShelfStoreTest {
protected:
    void TearDown() override
    {
        platform::state::Registry::instance().clear();
        ShelfStoreTest::TearDown();
    }

    qint64 type(qint64 bookId, const QString& name) { return must(CardTypeDao::addCardType(name, bookId)); }
    // A card with the fields given; the store makes the id.
    qint64 card(qint64 bookId, qint64 typeId, const QString& name, const QString& remark = QString(),
                const QString& aliases = QString(), const QString& labels = QString(), const QString& attrs = QString())
    {
        must(CardDao::addCard(aliases, attrs, bookId, u"#FF112233"_s, 0xFF112233, 1, labels, name, remark, typeId));
        return cardNamed(bookId, name).id;
    }
    CardBox cardNamed(qint64 bookId, const QString& name)
    {
        for (const CardBox& c : must(CardDao::getAllCards()))
            if (c.bookId == bookId && c.name == name)
                return c;
        ADD_FAILURE() << "no card " << name.toStdString();
        return {};
    }
    qint64 chapter(qint64 bookId, const QString& name)
    {
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, 1, id, 0, false, false, name, u"正文"_s));
        return id;
    }
    FuBiBox mark(qint64 bookId, qint64 chapterId, const QString& title, const QString& note, const QString& passage)
    {
        ctx.advanceMillis(10);
        must(FuBiDao::addBiaoJi(passage, note, bookId, chapterId, std::nullopt, title));
        for (const FuBiBox& m : must(FuBiDao::getAllFuBis()))
            if (m.title == title && m.relativeContent == passage)
                return m;
        return {};
    }

    // The open editor as the hosts look it up: whatever the test installed in the context.
    std::function<PlanningEditor*()> editorLookup()
    {
        return [this] { return context.planningEditor; };
    }
    // A tab's host: the book detail page's without a colour, the side tab's with one.
    PlanningTabHost tabHost(qint64 bookId, std::optional<QColor> color = std::nullopt)
    {
        PlanningTabHost host;
        host.bookId = bookId;
        host.textColor = color;
        host.planningEditor = editorLookup();
        return host;
    }

    FakePlanningEditor editor;
};
