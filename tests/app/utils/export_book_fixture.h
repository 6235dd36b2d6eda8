#pragma once
// A store holding books to export: helpers that add a book with author and description, its
// volumes and chapters, in creation order one millisecond apart.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"

class ExportBookTest : public DaoTest {
protected:
    qint64 addBook(const QString& name, const std::optional<QString>& author, const QString& description = QString())
    {
        const qint64 id = must(WriteBookDao::importBook(name, 0));
        WriteBookBox book = *must(WriteBookDao::getBookById(id));
        book.author = author;
        book.description = description;
        must(WriteBookDao::update(&book));
        return id;
    }
    qint64 addJuan(qint64 bookId, const QString& name)
    {
        ctx.advanceMillis(1);
        return must(WriteJuanDao::addJuan(bookId, name));
    }
    qint64 addChapter(qint64 bookId, qint64 juanId, const QString& name, const QString& content)
    {
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, name, content));
        return id;
    }
    std::optional<WriteBookBox> book(qint64 id) { return must(WriteBookDao::getBookById(id)); }
    WriteJuanBox juan(qint64 bookId, qint64 juanId)
    {
        for (const WriteJuanBox& j : must(WriteJuanDao::getOnlyJuan(bookId)))
            if (j.id == juanId)
                return j;
        ADD_FAILURE() << "no volume " << juanId;
        return {};
    }

    // 长夜 by 青山: the description and one volume 第一卷 with the chapter 第1章 开端 of two
    // indented lines.
    qint64 addLongNight()
    {
        const qint64 id = addBook(u"长夜"_s, u"青山"_s, u"\u3000\u3000少年出山。"_s);
        const qint64 juanId = addJuan(id, u"第一卷"_s);
        addChapter(id, juanId, u"第1章 开端"_s, u"\u3000\u3000天亮了。\n\u3000\u3000他走了。"_s);
        return id;
    }
};
