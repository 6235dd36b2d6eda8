#pragma once
// A long book for the benchmarks: volumes of chapters of about 3,000 characters of ordinary
// Chinese prose each, stored a volume at a time.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "bench/bench_store.h"

#include <functional>

constexpr int kChapterChars = 3000;

// A chapter text of about kChapterChars characters of ordinary Chinese prose.
inline QString chapterText(int seed)
{
    static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑。");
    QString text;
    text.reserve(kChapterChars + sentence.size());
    text += QStringLiteral("\u3000\u3000第%1段。").arg(seed);
    while (text.size() < kChapterChars)
        text += sentence;
    return text;
}

// "第N章", N counted through the whole book from 1.
inline QString plainChapterName(int number) { return QStringLiteral("第%1章").arg(number); }

// One book with `volumes` volumes of `perVolume` chapters each, stored in large batches; each
// chapter's text is text(its index in its volume), its name name(its number in the book).
// `edited`: the chapters were written in the editor, so each has an update time and, stored after
// its text, the last editor that a save leaves in it.
inline qint64 fillBook(BenchStore& bench, int volumes, int perVolume, bool edited,
                       const std::function<QString(int)>& text = chapterText,
                       const std::function<QString(int)>& name = plainChapterName)
{
    const qint64 bookId = must(WriteBookDao::importBook(QStringLiteral("长篇"), 0));
    for (int v = 0; v < volumes; ++v) {
        const qint64 juanId = must(WriteJuanDao::addJuan(bookId, QStringLiteral("第%1卷").arg(v + 1)));
        QList<WriteChapterBox> chapters;
        chapters.reserve(perVolume);
        const qint64 first = bench.context.nanoTimeBlock(perVolume);
        for (int c = 0; c < perVolume; ++c) {
            WriteChapterBox chapter;
            chapter.id = first + c;
            chapter.bookId = bookId;
            chapter.juanId = juanId;
            chapter.name = name(v * perVolume + c + 1);
            chapter.content = text(c);
            chapter.charCount = chapter.content.size();
            chapter.textCount = chapter.content.size();
            chapter.sortIndex = c;
            chapter.enable = true;
            chapter.createTime = bench.context.currentTimeMillis();
            chapter.updateTime = edited ? bench.context.currentTimeMillis() + c : 0;
            if (edited)
                chapter.lastEditedBy = WriteChapterDao::kLastEditedBy;
            chapters.append(std::move(chapter));
        }
        must(WriteChapterDao::putAll(std::move(chapters)));
    }
    return bookId;
}
