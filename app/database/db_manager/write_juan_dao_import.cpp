// WriteJuanDao: importing a folder of text files as a volume.
#include "app/database/db_manager/write_juan_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/file_util.h"

#include <QDir>
#include <QFileInfo>

using platform::Result;
using platform::Status;

namespace write_juan_dao_import_cpp {

// The folder's own name: the part after the last separator, an escaped backslash read as one.
QString folderName(const QString& folder)
{
    QString path = folder;
    // Must come before the cut, or an escaped separator would stay in the name: C:%5Cbooks%5CVol1
    // becomes C:\books\Vol1 and gives Vol1.
    path.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    // With a trailing separator left on, the part after the last one would be empty. A lone
    // separator is kept by the size check.
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    // Without a separator both searches give -1, so the cut starts at 0 and takes the whole text.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return Tools::safeDecode(path.mid(cut + 1));
}

} // namespace write_juan_dao_import_cpp

Result<WriteJuanDao::JuanFolder> WriteJuanDao::readJuanFolder(const QString& folder)
{
    JuanFolder juan{write_juan_dao_import_cpp::folderName(folder), {}};
    const QFileInfoList entries = Tools::entriesInNameOrder(folder, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // The test is case-sensitive, so a file ending in .TXT is passed over.
        if (!entry.filePath().endsWith(QStringLiteral(".txt")))
            continue;
        LET(text, FileUtil::readFileAsStringAutoEncoding(entry.filePath()));
        QString name = entry.fileName();
        name.remove(QStringLiteral(".txt"));
        juan.chapters.append({Tools::safeDecode(name), std::move(text)});
    }
    return juan;
}

Status WriteJuanDao::importJuan(qint64 bookId, const QString& folder)
{
    LET(juan, readJuanFolder(folder));
    return importJuan(bookId, juan);
}

// The transaction of addJuan runs inside this one, so that a failure while adding chapters takes
// the new volume back too. A folder without text files still gives an empty volume.
Status WriteJuanDao::importJuan(qint64 bookId, const JuanFolder& juan)
{
    TRY(dao::inTransaction([&]() -> Status {
        LET(juanId, addJuan(bookId, juan.name));
        if (juan.chapters.isEmpty())
            return Status::success();
        // Each chapter's number is its position in the list, from 0, which keeps the name order of
        // the folder.
        return WriteChapterDao::addTextChapters(juan.chapters, bookId, juanId,
                                                [](qsizetype i, const QString&) { return qint64(i); });
    }));
    dao::stampEditTime();
    return Status::success();
}
