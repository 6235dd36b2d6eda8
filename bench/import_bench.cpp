// Importing a long book from a GBK text file: about 20 MB in about 3,000 chapters, generated here,
// into a fresh store each time (reading, decoding, cutting, counting and one transaction).
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/utils/import_util.h"
#include "bench/bench_store.h"
#include "tests/support/gbk_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kChapters = 3000;
constexpr qint64 kTargetBytes = 20 * 1000 * 1000;

// A GBK book of kChapters chapters, each with indented paragraphs of ordinary prose and a little
// Latin text, padded so the whole file is about kTargetBytes.
QByteArray generateGbkBook()
{
    static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑，低声说了一句OK。");
    const qint64 perChapter = kTargetBytes / kChapters;
    QString text = QStringLiteral("书名：长夜\n作者：某人\n\n");
    for (int c = 1; c <= kChapters; ++c) {
        text += QStringLiteral("第%1章 风起%2\n").arg(c).arg(c % 7);
        qint64 bytes = 0;  // GBK: two bytes per Chinese character, one per ASCII character
        while (bytes < perChapter) {
            QString paragraph = QStringLiteral("\u3000\u3000");
            for (int s = 0; s < 4; ++s)
                paragraph += sentence;
            paragraph += u'\n';
            for (QChar ch : paragraph)
                bytes += ch.unicode() < 128 ? 1 : 2;
            text += paragraph;
        }
        text += u'\n';
    }
    return toGbk(text);
}

struct BookFile {
    BookFile()
    {
        const QByteArray bytes = generateGbkBook();
        size = bytes.size();
        QFile file(dir.filePath(QStringLiteral("长夜.txt")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        path = file.fileName();
    }
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
};

void BM_ImportGbkTxtBook(benchmark::State& state)
{
    static const BookFile book;
    qint64 chapters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchStore>();
        state.ResumeTiming();
        const qint64 bookId = must(ImportUtil::importTxtBook(book.path, 0));
        state.PauseTiming();
        chapters = must(WriteChapterDao::getAllChapter(bookId)).size();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * book.size);
    state.SetLabel(QStringLiteral("GBK text file of %1 MB (%2 bytes), %3 chapters")
                       .arg(double(book.size) / 1e6, 0, 'f', 1)
                       .arg(book.size)
                       .arg(chapters)
                       .toStdString());
}
BENCHMARK(BM_ImportGbkTxtBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
