#include "app/utils/import_util.h"

#include "app/config/global.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/extention/extension.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/file_util.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/bounded_read.h"
#include "platform/core/result_try.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
};

const QList<TitlePattern>& titlePatterns(ImportUtil::TitleRules rules)
{
    static const QList<TitlePattern> book{
        {QRegularExpression(QStringLiteral("^===\\s*(.+?)\\s*===\\s*$"), kTitleOptions), true},
        {QRegularExpression(QStringLiteral("第.{1,10}章(.*?)\\n"), kTitleOptions), false},
        {QRegularExpression(QStringLiteral("Chapter.{1,30}?\\n"), kTitleOptions), false},
    };
    static const QList<TitlePattern> juan{
        {QRegularExpression(QStringLiteral("^===\\s*(.+?)\\s*===\\s*$"), kTitleOptions), true},
        {QRegularExpression(QStringLiteral("第.{1,5}章(.*?)\\n"), kTitleOptions), false},
        {QRegularExpression(QStringLiteral("Chapter.{1,30}?\\n"), kTitleOptions), false},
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

// An outline item read from a ".txt" file directly in a book folder.
struct OutlineFile {
    QString name;
    QString text;
};

// What one book folder of a ZIP file becomes, read completely before anything is stored.
struct BookFolder {
    QString name;
    struct Entry {
        std::optional<OutlineFile> outline;  // set for an outline file
        QString juanFolder;                  // set for a volume folder
    };
    QList<Entry> entries;  // in name order
};

Result<BookFolder> readBookFolder(const QFileInfo& folder)
{
    BookFolder book;
    book.name = Tools::safeDecode(FileSystemEntityExt::fileName(folder));
    const QFileInfoList entries = Tools::entriesInNameOrder(
        folder.filePath(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            book.entries.append({std::nullopt, entry.filePath()});
            continue;
        }
        if (!entry.filePath().endsWith(QStringLiteral(".txt")))
            continue;
        auto text = FileUtil::readFileAsStringAutoEncoding(entry.filePath());
        if (!text)
            return Error{QStringLiteral("%1/%2").arg(book.name, text.error())};
        book.entries.append({OutlineFile{ImportUtil::nameFromFileName(entry.fileName()),
                                         ImportUtil::normalize(std::move(text).value())},
                             QString()});
    }
    return book;
}

Status storeBookFolder(const BookFolder& book, qint64 pid, QList<qint64>& bookIds)
{
    LET(bookId, WriteBookDao::importBook(book.name, pid));
    bookIds.append(bookId);
    for (const BookFolder::Entry& entry : book.entries) {
        if (entry.outline) {
            TRY(WriteChapterDao::addChapter(bookId, -1, Tools::nanoTime(), 0, true, false, entry.outline->name,
                                                entry.outline->text));
            continue;
        }
        if (Status juan = WriteJuanDao::importJuan(bookId, entry.juanFolder); !juan)
            return Error{QStringLiteral("%1/%2/%3")
                             .arg(book.name, Tools::safeDecode(StringExt::fileName(entry.juanFolder)), juan.error())};
    }
    return Status::success();
}

} // namespace import_util_cpp

using namespace import_util_cpp;

QString ImportUtil::normalize(QString text)
{
    // One pass, so that nothing removed can bring a "\r" and a "\n" together afterwards:
    // "\r\0\n" and "\r\r\n" end as "\n" like "\r\n".
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c == QChar(0))
            continue;
        if (c == u'\n')
            while (out.endsWith(u'\r'))
                out.chop(1);
        out += c;
    }
    return out;
}

QString ImportUtil::nameFromFileName(const QString& fileName)
{
    QString name = fileName;
    name.remove(QStringLiteral(".txt"));
    return Tools::safeDecode(name);
}

std::optional<QList<ImportUtil::TxtChapter>> ImportUtil::splitChapters(const QString& text, TitleRules rules)
{
    const QList<TitlePattern>& patterns = titlePatterns(rules);
    for (qsizetype p = 0; p < patterns.size(); ++p) {
        const TitlePattern& pattern = patterns[p];
        QList<TitleMatch> matches;
        for (auto it = pattern.re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            matches.append({m.capturedStart(), m.capturedEnd(),
                            trimUnicode(pattern.titleIsGroup ? m.capturedView(1) : m.capturedView(0))});
        }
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

Result<QString> ImportUtil::readTxt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(path))};
    // A whole book of ten million characters is about 30 MB in UTF-8; reading stays within
    // this size and the text decoded from it (two bytes a character) within twice that.
    constexpr qint64 kMaxTxtBytes = 256 * 1024 * 1024;
    const std::optional<QByteArray> bytes = platform::readAtMost(file, kMaxTxtBytes);
    if (!bytes)
        return Error{QStringLiteral("文件过大（超过 %1 MB），无法导入：%2").arg(kMaxTxtBytes / (1024 * 1024)).arg(QDir::toNativeSeparators(path))};
    if (file.error() != QFileDevice::NoError)
        return Error{QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(path))};
    auto text = FileUtil::decodeAutoEncoding(*bytes);
    if (!text)
        return Error{text.error()};
    return normalize(std::move(text).value());
}

Result<qint64> ImportUtil::importTxtBook(const QString& filePath, qint64 pid)
{
    LET(text, readTxt(filePath));
    const QString name = nameFromFileName(StringExt::fileName(filePath));
    const auto chapters = splitChapters(text, TitleRules::Book);

    qint64 bookId = 0;
    TRY(dao::inTransaction([&]() -> Status {
        LET(newBookId, WriteBookDao::importBook(name, pid));
        bookId = newBookId;
        LET(juanId, WriteJuanDao::importJuanByName(bookId));
        if (!chapters)
            return WriteChapterDao::addChapter(bookId, juanId, Tools::nanoTime(), 0, false, false, name,
                                               trimUnicode(text));
        return WriteChapterDao::addTextChapters(*chapters, bookId, juanId,
                                                [](qsizetype i, const QString&) { return qint64(i); });
    }));
    return bookId;
}

Status ImportUtil::importTxtToJuan(const QString& fileName, const QString& fullPath, qint64 bookId, qint64 juanId)
{
    LET(text, readTxt(fullPath));
    const QString name = nameFromFileName(fileName);
    const auto chapters = splitChapters(text, TitleRules::Juan);

    return dao::inTransaction([&]() -> Status {
        if (!chapters)
            return WriteChapterDao::addChapter(bookId, juanId, Tools::nanoTime(), 0, false, false, name,
                                               trimUnicode(text));
        LET(running, WriteChapterDao::chapterCountOfJuan(juanId));
        // A title with a number takes it as its place; the others are numbered on after the
        // volume's existing rows.
        return WriteChapterDao::addTextChapters(*chapters, bookId, juanId, [&](qsizetype, const QString& title) {
            if (const auto number = Tools::getChapterNum(title))
                return *number;
            return running++;
        });
    });
}

Result<QList<qint64>> ImportUtil::importZipBook(const QString& zipPath, qint64 pid)
{
    return importZipBookIn(zipPath, pid, Global::getTempUnZipPath());
}

Result<QList<qint64>> ImportUtil::importZipBookIn(const QString& zipPath, qint64 pid, const QString& workFolder)
{
    if (FileUtil::existDir(workFolder))
        TRY(FileUtil::deleteDir(workFolder));
    // The unpacked files are only a step on the way into the store: they go whatever happens.
    struct Cleanup {
        QString folder;
        ~Cleanup()
        {
            if (FileUtil::existDir(folder))
                platform::ignoreResult(FileUtil::deleteDir(folder), "the next import clears the folder before it starts");
        }
    } cleanup{workFolder};

    LET(summary, platform::archive::extractZip(zipPath, workFolder));
    if (!summary.refused.isEmpty())
        return Error{kUnsafeEntry.arg(summary.refused.first())};

    QList<BookFolder> books;
    const QFileInfoList top =
        Tools::entriesInNameOrder(workFolder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& folder : top) {
        if (folder.fileName().contains(QStringLiteral("__MACOSX")))
            continue;
        LET(book, readBookFolder(folder));
        books.append(std::move(book));
    }
    if (books.isEmpty())
        return Error{kNoBookFolder};

    QList<qint64> bookIds;
    TRY(dao::inTransaction([&]() -> Status {
        for (const BookFolder& book : books)
            TRY(storeBookFolder(book, pid, bookIds));
        return Status::success();
    }));
    return bookIds;
}
