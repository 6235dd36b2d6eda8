#include "app/utils/import_util.h"

#include "app/config/global.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/extention/extension.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_count_util.h"
#include "lumenkit/utils/file_util.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/background_task.h"
#include "platform/core/result_try.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <thread>
#include <vector>

using platform::Error;
using platform::Result;
using platform::Status;

namespace import_util_cpp {

// White space at both ends in the Unicode sense: the ideographic space U+3000, line breaks and
// the byte-order mark included.
bool isTrimmable(QChar c)
{
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QString trimUnicode(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmable(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin).toString();
}

constexpr QRegularExpression::PatternOptions kTitleOptions = QRegularExpression::MultilineOption
                                                             | QRegularExpression::DotMatchesEverythingOption
                                                             | QRegularExpression::UseUnicodePropertiesOption;

struct TitlePattern {
    QRegularExpression re;
    bool titleIsGroup;  // the title is capture group 1, else the whole match
    // Every match begins with this text, so a text without it has no match.
    QString lead;
    // A match beginning at `at` reads nothing past the first line break at or after at + reach:
    // it ends at a line break, either before at + reach or that very one. 0: it may read anywhere.
    qsizetype reach;
};

const QList<TitlePattern>& titlePatterns(ImportUtil::TitleRules rules)
{
    const auto pattern = [](const QString& re, bool titleIsGroup, const QString& lead, qsizetype reach) {
        return TitlePattern{QRegularExpression(re, kTitleOptions), titleIsGroup, lead, reach};
    };
    // Reaches: 第, up to ten (five) code points of up to two units, 章; "Chapter" and one unit.
    static const QList<TitlePattern> book{
        pattern(QStringLiteral("^===\\s*(.+?)\\s*===\\s*$"), true, QStringLiteral("==="), 0),
        pattern(QStringLiteral("第.{1,10}章(.*?)\\n"), false, QStringLiteral("第"), 1 + 20 + 1),
        pattern(QStringLiteral("Chapter.{1,30}?\\n"), false, QStringLiteral("Chapter"), 7 + 1),
    };
    static const QList<TitlePattern> juan{
        pattern(QStringLiteral("^===\\s*(.+?)\\s*===\\s*$"), true, QStringLiteral("==="), 0),
        pattern(QStringLiteral("第.{1,5}章(.*?)\\n"), false, QStringLiteral("第"), 1 + 10 + 1),
        pattern(QStringLiteral("Chapter.{1,30}?\\n"), false, QStringLiteral("Chapter"), 7 + 1),
    };
    return rules == ImportUtil::TitleRules::Book ? book : juan;
}

struct TitleMatch {
    qsizetype start;
    qsizetype end;
    QString title;
};

// A volume import does not cut at lines made only of "=" signs: the "===" pattern counts there
// only when one of its titles holds something else.
bool hasRealTitle(const QList<TitleMatch>& matches)
{
    for (const TitleMatch& m : matches) {
        QString t = m.title;
        t.remove(u'=');
        if (!trimUnicode(t).isEmpty())
            return true;
    }
    return false;
}

constexpr qsizetype kStopCheckEvery = 256;  // title matches between two looks at the stop flag

// The answer of a stopped reading, which nobody is waiting for any more.
Error stopped()
{
    return Error{platform::archive::kStopped};
}

bool stopRequested(const platform::BackgroundControl* control)
{
    return control && control->stopRequested();
}

// Where `lead` next stands at or after `from`, or -1. The search for its first character is the
// library's vectorised one: most of a book holds no title.
qsizetype findLead(QStringView text, QStringView lead, qsizetype from)
{
    while ((from = text.indexOf(lead.front(), from)) >= 0) {
        if (text.sliced(from).startsWith(lead))
            return from;
        ++from;
    }
    return -1;
}

// Whether the text is well-formed UTF-16, as every decoder gives it. The regular expression
// library checks its whole subject on every call and matches nothing in one that is not.
bool isWellFormed(QStringView text)
{
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    unsigned surrogates = 0;
    for (qsizetype i = 0; i < size; ++i)
        surrogates |= unsigned(char16_t(units[i] - 0xD800) < 0x800);  // vectorises; surrogates are rare
    return !surrogates || text.isValidUtf16();
}

// The pattern's matches in text order, exactly those of its search from the start of the text
// (none once a stop is asked for). Running the pattern over a whole book took most of the
// cutting time; a pattern with a reach is tried only where its lead stands, anchored, on the
// short stretch it can read, which finds the same leftmost matches.
std::optional<QList<TitleMatch>> findTitles(const QString& text, const TitlePattern& pattern, bool wellFormed,
                                            const platform::BackgroundControl* control)
{
    QList<TitleMatch> matches;
    const QStringView view(text);
    const auto add = [&](qsizetype offset, const QRegularExpressionMatch& m) {
        matches.append({offset + m.capturedStart(), offset + m.capturedEnd(),
                        trimUnicode(pattern.titleIsGroup ? m.capturedView(1) : m.capturedView(0))});
    };
    if (findLead(view, pattern.lead, 0) < 0)
        return matches;
    if (pattern.reach == 0 || !wellFormed) {
        for (auto it = pattern.re.globalMatch(text); it.hasNext();) {
            if (matches.size() % kStopCheckEvery == 0 && stopRequested(control))
                return std::nullopt;
            add(0, it.next());
        }
        return matches;
    }
    qsizetype tried = 0;
    for (qsizetype at = findLead(view, pattern.lead, 0); at >= 0;) {
        if (++tried % kStopCheckEvery == 0 && stopRequested(control))
            return std::nullopt;
        const qsizetype afterReach = std::min(at + pattern.reach, view.size());
        const qsizetype lineBreak = view.indexOf(u'\n', afterReach);
        qsizetype end = lineBreak >= 0 ? lineBreak + 1 : afterReach;
        if (end < view.size() && QChar::isHighSurrogate(view[end - 1].unicode()))
            ++end;  // a whole code point, so the stretch is well-formed too
        const QRegularExpressionMatch m = pattern.re.match(view.sliced(at, end - at), 0,
                                                           QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            at = findLead(view, pattern.lead, at + 1);
            continue;
        }
        add(at, m);
        at = findLead(view, pattern.lead, at + m.capturedEnd());
    }
    return matches;
}

void report(platform::BackgroundControl* control, double fraction)
{
    if (control)
        control->setProgress(fraction);
}

// Each chapter's counts and UTF-8, made while reading so that the store on the UI thread neither
// counts nor converts again. Ten million characters take about a tenth of a second for each on
// one core, so a long book is done in a few stretches of about equal length at once.
void prepareChapters(QList<ImportUtil::TxtChapter>& chapters)
{
    ImportUtil::TxtChapter* const all = chapters.data();  // detached here, before any thread writes
    const auto prepareStretch = [all](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            all[i].counts = ImportUtil::TxtChapter::Counts{WriteTextCountUtil::charCount(all[i].body),
                                                           WriteTextCountUtil::textCount(all[i].body)};
            all[i].bodyUtf8 = all[i].body.toUtf8();
        }
    };
    constexpr qsizetype kStretch = 1'000'000;  // below this, starting a thread costs more than it saves
    constexpr qsizetype kMostStretches = 4;
    qsizetype total = 0;
    for (const ImportUtil::TxtChapter& chapter : chapters)
        total += chapter.body.size();
    const qsizetype stretches = std::clamp<qsizetype>(
        std::min<qsizetype>({total / kStretch, qsizetype(std::thread::hardware_concurrency()), kMostStretches}),
        1, std::max<qsizetype>(chapters.size(), 1));
    std::vector<std::jthread> helpers;
    qsizetype begin = 0;
    qsizetype done = 0;
    for (qsizetype s = 1; s < stretches; ++s) {
        qsizetype end = begin;
        while (end < chapters.size() && done < total * s / stretches)
            done += all[end++].body.size();
        helpers.emplace_back(prepareStretch, begin, end);
        begin = end;
    }
    prepareStretch(begin, chapters.size());
}

Status checkLength(const QString& name, const QString& text, const ImportLimits& limits)
{
    if (text.size() <= limits.maxChapterChars)
        return Status::success();
    return Error{ImportUtil::kChapterTooLong.arg(name, QString::number(limits.maxChapterChars / 10000))};
}

Result<ImportUtil::ZipBook> readBookFolder(const QFileInfo& folder, const ImportLimits& limits)
{
    ImportUtil::ZipBook book;
    book.name = Tools::safeDecode(FileSystemEntityExt::fileName(folder));
    const QFileInfoList entries = Tools::entriesInNameOrder(
        folder.filePath(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            auto juan = WriteJuanDao::readJuanFolder(entry.filePath());
            if (!juan)
                return Error{QStringLiteral("%1/%2/%3").arg(book.name, Tools::safeDecode(entry.fileName()), juan.error())};
            for (const ImportUtil::TxtChapter& chapter : juan->chapters)
                TRY(checkLength(QStringLiteral("%1/%2/%3").arg(book.name, juan->name, chapter.title), chapter.body, limits));
            book.entries.append({std::nullopt, std::move(juan).value()});
            continue;
        }
        if (!entry.filePath().endsWith(QStringLiteral(".txt")))
            continue;
        auto text = FileUtil::readFileAsStringAutoEncoding(entry.filePath());
        if (!text)
            return Error{QStringLiteral("%1/%2").arg(book.name, text.error())};
        ImportUtil::TxtChapter outline{ImportUtil::nameFromFileName(entry.fileName()),
                                       ImportUtil::normalize(std::move(text).value())};
        TRY(checkLength(QStringLiteral("%1/%2").arg(book.name, outline.title), outline.body, limits));
        book.entries.append({std::move(outline), std::nullopt});
    }
    return book;
}

Status storeBook(const ImportUtil::ZipBook& book, qint64 pid, QList<qint64>& bookIds)
{
    LET(bookId, WriteBookDao::importBook(book.name, pid));
    bookIds.append(bookId);
    for (const ImportUtil::ZipBook::Entry& entry : book.entries) {
        if (entry.outline) {
            TRY(WriteChapterDao::addChapter(bookId, -1, Tools::nanoTime(), 0, true, false, entry.outline->title,
                                            entry.outline->body));
            continue;
        }
        if (Status juan = WriteJuanDao::importJuan(bookId, *entry.juan); !juan)
            return Error{QStringLiteral("%1/%2/%3").arg(book.name, entry.juan->name, juan.error())};
    }
    return Status::success();
}

} // namespace import_util_cpp

using namespace import_util_cpp;

platform::archive::ZipLimits ImportLimits::defaultZip()
{
    platform::archive::ZipLimits zip;
    zip.maxTotalBytes = qint64(512) * 1024 * 1024;
    zip.maxEntries = 100000;
    zip.maxCompressionRatio = 200;
    // UTF-8 needs at most three bytes for one UTF-16 unit; a little more for dropped "\r" and NULs.
    zip.maxEntryBytes = qint64(4) * kDefaultMaxChapterChars;
    return zip;
}

QString ImportUtil::normalize(QString text)
{
    // Most text has neither NUL nor "\r": then it is returned as it came, without a copy.
    // Both looks are the library's vectorised search.
    const qsizetype nul = QStringView(text).indexOf(QChar(0));
    const qsizetype cr = QStringView(text).indexOf(QChar(u'\r'));
    if (nul < 0 && cr < 0)
        return text;
    const qsizetype first = nul < 0 ? cr : cr < 0 ? nul : std::min(nul, cr);
    const qsizetype size = text.size();
    // One pass in place, so that nothing removed can bring a "\r" and a "\n" together afterwards:
    // "\r\0\n" and "\r\r\n" end as "\n" like "\r\n".
    char16_t* const d = reinterpret_cast<char16_t*>(text.data());
    qsizetype w = first;
    for (qsizetype r = first; r < size; ++r) {
        const char16_t c = d[r];
        if (c == 0)
            continue;
        if (c == u'\n')
            while (w > first && d[w - 1] == u'\r')
                --w;
        d[w++] = c;
    }
    text.truncate(w);
    return text;
}

QString ImportUtil::nameFromFileName(const QString& fileName)
{
    QString name = fileName;
    name.remove(QStringLiteral(".txt"));
    return Tools::safeDecode(name);
}

std::optional<QList<ImportUtil::TxtChapter>> ImportUtil::splitChapters(const QString& text, TitleRules rules,
                                                                      const platform::BackgroundControl* control)
{
    const QList<TitlePattern>& patterns = titlePatterns(rules);
    const bool wellFormed = isWellFormed(text);
    for (qsizetype p = 0; p < patterns.size(); ++p) {
        const TitlePattern& pattern = patterns[p];
        std::optional<QList<TitleMatch>> found = findTitles(text, pattern, wellFormed, control);
        if (!found)
            return std::nullopt;
        QList<TitleMatch>& matches = *found;
        if (matches.isEmpty())
            continue;
        if (rules == TitleRules::Juan && p == 0 && !hasRealTitle(matches))
            continue;
        QList<TxtChapter> chapters;
        chapters.reserve(matches.size());
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const qsizetype bodyStart = matches[i].end;
            const qsizetype bodyEnd = i + 1 < matches.size() ? matches[i + 1].start : text.size();
            chapters.append({std::move(matches[i].title),
                             trimUnicode(QStringView(text).sliced(bodyStart, bodyEnd - bodyStart))});
        }
        return chapters;
    }
    return std::nullopt;
}

Result<QString> ImportUtil::readTxt(const QString& path, platform::BackgroundControl* control)
{
    const QString cannotRead = QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{cannotRead};
    // A whole book of ten million characters is about 30 MB in UTF-8; reading stays within
    // this size and the text decoded from it (two bytes a character) within twice that.
    constexpr qint64 kMaxTxtBytes = 256 * 1024 * 1024;
    const auto tooBig = [&] {
        return Error{QStringLiteral("文件过大（超过 %1 MB），无法导入：%2")
                         .arg(kMaxTxtBytes / (1024 * 1024))
                         .arg(QDir::toNativeSeparators(path))};
    };
    // Read in pieces, so a stop is seen and the progress moves while a big file comes in; the
    // size the file system gives is only a hint for the buffer, the bytes read are what count.
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    const qint64 expected = std::max<qint64>(file.size(), 1);
    if (expected > kMaxTxtBytes)
        return tooBig();
    QByteArray bytes;
    bytes.reserve(expected + kPiece);  // the last read that finds the end needs room too
    while (true) {
        if (stopRequested(control))
            return stopped();
        const qint64 room = std::min(kPiece, kMaxTxtBytes + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + room);
        const qint64 n = file.read(bytes.data() + before, room);
        if (n < 0)
            return Error{cannotRead};
        bytes.resize(before + n);
        if (bytes.size() > kMaxTxtBytes)
            return tooBig();
        report(control, 0.4 * double(bytes.size()) / double(std::max(expected, qint64(bytes.size()))));
        if (n == 0)
            break;
    }
    if (stopRequested(control))
        return stopped();
    auto text = FileUtil::decodeAutoEncoding(bytes);
    bytes = QByteArray();  // the bytes go before the text is copied on
    if (!text)
        return Error{text.error()};
    report(control, 0.55);
    return normalize(std::move(text).value());
}

Result<ImportUtil::TxtPlan> ImportUtil::readTxtPlan(const QString& path, const QString& fileName, TitleRules rules,
                                                    platform::BackgroundControl* control, const Limits& limits)
{
    LET(text, readTxt(path, control));
    report(control, 0.6);
    TxtPlan plan;
    plan.name = nameFromFileName(fileName);
    plan.chapters = splitChapters(text, rules, control);
    if (stopRequested(control))
        return stopped();
    report(control, 0.9);
    if (plan.chapters) {
        for (const TxtChapter& chapter : *plan.chapters)
            TRY(checkLength(chapter.title, chapter.body, limits));
        prepareChapters(*plan.chapters);
    } else {
        plan.wholeText = trimUnicode(text);
        TRY(checkLength(plan.name, plan.wholeText, limits));
    }
    report(control, 1);
    return plan;
}

Result<QList<ImportUtil::ZipBook>> ImportUtil::readZipPlan(const QString& zipPath, const QString& workFolder,
                                                           platform::BackgroundControl* control, const Limits& limits)
{
    // Each reading unpacks into a folder of its own inside the work folder: a cancelled reading
    // still finishing on its worker must not clear the folder of the next one. The unpacked files
    // are only a step on the way into the store: they go whatever happens, and so does the work
    // folder once no other reading uses it.
    if (!QDir().mkpath(workFolder))
        return Error{kCannotUnpack.arg(QDir::toNativeSeparators(workFolder))};
    struct Cleanup {
        explicit Cleanup(const QString& workFolder)
            : workFolder(workFolder), run(QDir(workFolder).filePath(QStringLiteral("import-XXXXXX")))
        {
        }
        ~Cleanup()
        {
            run.remove();
            QDir().rmdir(workFolder); // fails while another reading is using it, as it should
        }
        QString workFolder;
        QTemporaryDir run;
    } cleanup(workFolder);
    if (!cleanup.run.isValid())
        return Error{kCannotUnpack.arg(QDir::toNativeSeparators(workFolder))};
    const QString folder = cleanup.run.path();

    const platform::archive::ZipProgress progress = [control](qint64 done, qint64 total) {
        report(control, total > 0 ? 0.7 * double(std::min(done, total)) / double(total) : 0.0);
        return !stopRequested(control);
    };
    LET(summary, platform::archive::extractZip(zipPath, folder, limits.zip, progress));
    if (!summary.refused.isEmpty())
        return Error{kUnsafeEntry.arg(summary.refused.first())};

    QList<ZipBook> books;
    const QFileInfoList top =
        Tools::entriesInNameOrder(folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (qsizetype i = 0; i < top.size(); ++i) {
        if (stopRequested(control))
            return stopped();
        report(control, 0.7 + 0.3 * double(i) / double(top.size()));
        if (top[i].fileName().contains(QStringLiteral("__MACOSX")))
            continue;
        LET(book, readBookFolder(top[i], limits));
        books.append(std::move(book));
    }
    if (books.isEmpty())
        return Error{kNoBookFolder};
    report(control, 1);
    return books;
}

Result<qint64> ImportUtil::storeTxtBook(const TxtPlan& plan, qint64 pid)
{
    qint64 bookId = 0;
    TRY(dao::inTransaction([&]() -> Status {
        LET(newBookId, WriteBookDao::importBook(plan.name, pid));
        bookId = newBookId;
        LET(juanId, WriteJuanDao::importJuanByName(bookId));
        if (!plan.chapters)
            return WriteChapterDao::addChapter(bookId, juanId, Tools::nanoTime(), 0, false, false, plan.name,
                                               plan.wholeText);
        return WriteChapterDao::addTextChapters(*plan.chapters, bookId, juanId,
                                                [](qsizetype i, const QString&) { return qint64(i); });
    }));
    return bookId;
}

Status ImportUtil::storeTxtInJuan(const TxtPlan& plan, qint64 bookId, qint64 juanId)
{
    return dao::inTransaction([&]() -> Status {
        if (!plan.chapters)
            return WriteChapterDao::addChapter(bookId, juanId, Tools::nanoTime(), 0, false, false, plan.name,
                                               plan.wholeText);
        LET(running, WriteChapterDao::chapterCountOfJuan(juanId));
        // A title with a number takes it as its place; the others are numbered on after the
        // volume's existing rows.
        return WriteChapterDao::addTextChapters(*plan.chapters, bookId, juanId, [&](qsizetype, const QString& title) {
            if (const auto number = Tools::getChapterNum(title))
                return *number;
            return running++;
        });
    });
}

Result<QList<qint64>> ImportUtil::storeZipBooks(const QList<ZipBook>& books, qint64 pid)
{
    QList<qint64> bookIds;
    TRY(dao::inTransaction([&]() -> Status {
        for (const ZipBook& book : books)
            TRY(storeBook(book, pid, bookIds));
        return Status::success();
    }));
    return bookIds;
}

Result<qint64> ImportUtil::importTxtBook(const QString& filePath, qint64 pid)
{
    LET(plan, readTxtPlan(filePath, StringExt::fileName(filePath), TitleRules::Book));
    return storeTxtBook(plan, pid);
}

Status ImportUtil::importTxtToJuan(const QString& fileName, const QString& fullPath, qint64 bookId, qint64 juanId)
{
    LET(plan, readTxtPlan(fullPath, fileName, TitleRules::Juan));
    return storeTxtInJuan(plan, bookId, juanId);
}

Result<QList<qint64>> ImportUtil::importZipBook(const QString& zipPath, qint64 pid)
{
    return importZipBookIn(zipPath, pid, Global::getTempUnZipPath());
}

Result<QList<qint64>> ImportUtil::importZipBookIn(const QString& zipPath, qint64 pid, const QString& workFolder)
{
    LET(books, readZipPlan(zipPath, workFolder));
    return storeZipBooks(books, pid);
}
