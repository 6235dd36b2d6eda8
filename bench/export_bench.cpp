// Book export figures on a stored book of 3,000 chapters (about 20 MB of UTF-8 text): the EPUB
// bytes and the Word document, each from the store to the finished file, with its size. The Word
// document's figure has another converter's beside it, measured in the same run: the office suite
// turning the same text, already exported as a TXT file, into a Word document (started afresh with
// its own profile, as a one-off conversion runs), and how many times faster the export is.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/utils/docx_template_util.h"
#include "app/utils/write_export_util.h"
#include "bench/bench_store.h"
#include "lumenkit/utils/file_util.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVolumes = 30;
constexpr int kPerVolume = 100;
// A minimum, not an exact length: chapterText stops at the first paragraph end at or past it.
constexpr int kChapterChars = 2300; // 3,000 chapters × 2,300 characters × 3 bytes ≈ 20 MB

// A chapter of indented paragraphs of ordinary Chinese prose, about kChapterChars long.
QString chapterText(int seed)
{
    // 25 characters, so the four copies in a paragraph give 100, and a whole paragraph with its
    // indent, number and line break has 107 to 109.
    static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑。");
    QString text;
    // The loop can overshoot by less than one paragraph, so the 200 spare characters keep the
    // buffer from growing again.
    text.reserve(kChapterChars + 200);
    int paragraph = 0;
    while (text.size() < kChapterChars) {
        // The seed shifts the paragraph numbers, which keeps the chapters of one volume from being
        // identical: seed 0 starts at 第0段, seed 7 at 第7段.
        text += QStringLiteral("\u3000\u3000第%1段：").arg(seed + paragraph++);
        for (int i = 0; i < 4; ++i)
            text += sentence;
        text += QLatin1Char('\n');
    }
    return text;
}

// Building the book is slow, so each benchmark creates it before its timing loop. The store lives
// as long as the fixture, and the exported files go into the store's own folder.
struct BookFixture {
    BookFixture()
    {
        bookId = must(WriteBookDao::importBook(QStringLiteral("长篇"), 0));
        WriteBookBox book = *must(WriteBookDao::getBookById(bookId));
        book.author = QStringLiteral("青山");
        book.description = QStringLiteral("\u3000\u3000少年出山。");
        must(WriteBookDao::update(&book));
        for (int v = 0; v < kVolumes; ++v) {
            const qint64 juanId = must(WriteJuanDao::addJuan(bookId, QStringLiteral("第%1卷").arg(v + 1)));
            QList<WriteChapterBox> chapters;
            // The volume's chapters take the consecutive ids first to first + 99, hence a block of
            // kPerVolume.
            const qint64 first = bench.context.nanoTimeBlock(kPerVolume);
            for (int c = 0; c < kPerVolume; ++c) {
                WriteChapterBox chapter;
                chapter.id = first + c;
                chapter.bookId = bookId;
                chapter.juanId = juanId;
                // Chapter numbers run on through the book while sortIndex restarts in each volume:
                // v = 1, c = 0 gives 第101章 with sortIndex 0.
                chapter.name = QStringLiteral("第%1章").arg(v * kPerVolume + c + 1);
                chapter.content = chapterText(c);
                // Counts the chapter bodies only, without titles, and has to run before the
                // chapter is moved into the list.
                textBytes += chapter.content.toUtf8().size();
                chapter.sortIndex = c;
                chapter.enable = true;
                chapter.createTime = bench.context.currentTimeMillis();
                chapters.append(std::move(chapter));
            }
            must(WriteChapterDao::putAll(std::move(chapters)));
        }
    }

    BenchStore bench;
    qint64 bookId = 0;
    qint64 textBytes = 0;
};

// Divides by 1,048,576, so 20,000,000 bytes read as "19.1 MB"; the text_MB and file_MB counters
// use the same unit.
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

void BM_ExportEpub(benchmark::State& state)
{
    BookFixture fixture;
    const QString path = fixture.bench.dir.filePath(QStringLiteral("book.epub"));
    qint64 size = 0;
    for (auto _ : state) {
        // The whole EPUB is built in memory and then written, and both steps are timed.
        const QByteArray bytes = must(WriteExportUtil::exportBookEpub(fixture.bookId, state.range(0) != 0, std::nullopt));
        must(FileUtil::writeFileAtomically(path, bytes));
        size = bytes.size();
    }
    // arg() fills the lowest placeholder left: the chapter count takes %1, then the three strings
    // take %2 to %4 together.
    state.SetLabel(QStringLiteral("%1 chapters, %2 of text -> EPUB of %3 (%4)")
                       .arg(kVolumes * kPerVolume)
                       .arg(megabytes(fixture.textBytes), megabytes(size),
                            state.range(0) ? QStringLiteral("volume mode") : QStringLiteral("flat mode"))
                       .toStdString());
    state.counters["text_MB"] = double(fixture.textBytes) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(size) / (1024.0 * 1024.0);
}
// Arg(1) is volume mode and Arg(0) flat mode. The fixed iteration count keeps the library from
// calling the function again with growing counts, which would rebuild the book each time.
BENCHMARK(BM_ExportEpub)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Seconds the office suite takes to turn the TXT file into a Word document, or -1 when it is
// missing or fails.
double officeConversionSeconds(const QString& txtPath)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return -1;
    // Both folders are deleted on return, so the converted document is gone once its time is
    // known.
    QTemporaryDir profile;
    QTemporaryDir converted;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(profile.path());
    QElapsedTimer timer;
    timer.start();
    // The arguments go to the program as a list without a shell, so the spaces and parentheses in
    // the filter names need no quoting.
    process.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--infilter=Text (encoded):UTF8"), QStringLiteral("--convert-to"),
                           QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("--outdir"), converted.path(), txtPath});
    // Allows ten minutes instead of Qt's default 30 seconds; a program that cannot start also ends
    // here with -1.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // An exit code of 0 is not enough: the output must exist under the input's base name, book.txt
    // giving book.docx.
    return QFileInfo(converted.filePath(QFileInfo(txtPath).completeBaseName() + QStringLiteral(".docx"))).isFile() ? seconds
                                                                                                                  : -1;
}

void BM_ExportDocx(benchmark::State& state)
{
    BookFixture fixture;
    const QString path = fixture.bench.dir.filePath(QStringLiteral("book.docx"));
    const std::optional<WriteBookBox> book = must(WriteBookDao::getBookById(fixture.bookId));
    // Declared outside the loop because the last pass's text becomes the office suite's input.
    QString text;
    // The export keeps its own clock, since the ratio to the office suite is worked out inside
    // this function.
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        timer.start();
        text = must(WriteExportUtil::exportBookTxt(book, std::nullopt, true, true));
        must(DocxTemplateUtil::generateDocxFromAssets(path, {{QStringLiteral("multilineText2"), text}}));
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    // Turns the sum into the mean of one export; the office suite's figure comes from a single
    // run.
    seconds /= double(state.iterations());
    const QString txtPath = fixture.bench.dir.filePath(QStringLiteral("book.txt"));
    must(FileUtil::writeFileAtomically(txtPath, text.toUtf8()));
    const double office = officeConversionSeconds(txtPath);
    state.SetLabel(QStringLiteral("%1 chapters, %2 of text -> DOCX of %3; office suite %4 s, %5x faster")
                       .arg(kVolumes * kPerVolume)
                       .arg(megabytes(fixture.textBytes), megabytes(QFileInfo(path).size()))
                       .arg(office, 0, 'f', 2)
                       .arg(office > 0 ? office / seconds : 0.0, 0, 'f', 1)
                       .toStdString());
    state.counters["text_MB"] = double(fixture.textBytes) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["office_s"] = office;
    state.counters["times_faster"] = office > 0 ? office / seconds : 0.0;
}
BENCHMARK(BM_ExportDocx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportTxt(benchmark::State& state)
{
    BookFixture fixture;
    const QString path = fixture.bench.dir.filePath(QStringLiteral("book.txt"));
    const std::optional<WriteBookBox> book = must(WriteBookDao::getBookById(fixture.bookId));
    for (auto _ : state) {
        // The same call as in BM_ExportDocx, so this figure hints at how much of the Word export
        // goes into gathering the text, though it also includes the UTF-8 conversion and the
        // write.
        const QString text = must(WriteExportUtil::exportBookTxt(book, std::nullopt, true, true));
        must(FileUtil::writeFileAtomically(path, text.toUtf8()));
    }
    state.SetLabel(QStringLiteral("%1 chapters, %2 of text -> TXT of %3")
                       .arg(kVolumes * kPerVolume)
                       .arg(megabytes(fixture.textBytes), megabytes(QFileInfo(path).size()))
                       .toStdString());
}
BENCHMARK(BM_ExportTxt)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
