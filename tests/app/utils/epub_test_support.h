#pragma once
// Small books for the EPUB tests and the checks they share.
#include "app/utils/epub_writer.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace epub_test {

inline WriteChapterBox chapter(qint64 id, const QString& name, const QString& content = QStringLiteral("正文"))
{
    WriteChapterBox c;
    c.id = id;
    c.name = name;
    c.content = content;
    return c;
}

inline WriteJuanBox volume(qint64 id, const QString& name, QList<WriteChapterBox> chapters)
{
    WriteJuanBox j;
    j.id = id;
    j.name = name;
    j.chapters = std::move(chapters);
    return j;
}

// Volumes 100 (chapters 101, 102) and 200 (chapters 201, 202, 203).
inline EpubBook twoVolumes()
{
    EpubBook book;
    book.name = QStringLiteral("长夜");
    book.author = QStringLiteral("青山");
    book.bookId = QStringLiteral("1700000000000000");
    book.juanList = {volume(100, QStringLiteral("第一卷"), {chapter(101, QStringLiteral("第1章")), chapter(102, QStringLiteral("第2章"))}),
                     volume(200, QStringLiteral("第二卷"), {chapter(201, QStringLiteral("第3章")), chapter(202, QStringLiteral("第4章")),
                                                           chapter(203, QStringLiteral("第5章"))})};
    return book;
}

inline WriteChapterBox intro(qint64 id)
{
    return chapter(id, QStringLiteral("作品简介"), QStringLiteral("\u3000\u3000少年出山。"));
}

// (navPoint id, playOrder) in document order.
inline QList<QPair<QString, int>> playOrders(const QString& ncx)
{
    QList<QPair<QString, int>> out;
    static const QRegularExpression re(QStringLiteral("<navPoint id=\"([^\"]+)\" playOrder=\"(\\d+)\""));
    for (auto it = re.globalMatch(ncx); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(1), m.captured(2).toInt()});
    }
    return out;
}

inline QStringList itemRefs(const QString& opf)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("<itemref idref=\"([^\"]+)\""));
    for (auto it = re.globalMatch(opf); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Runs Debian's epubcheck on the file; the text is its report when it fails.
inline QString epubcheckFailure(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("epubcheck"));
    if (tool.isEmpty())
        return QStringLiteral("epubcheck is not installed (scripts/setup installs it)");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Debian installs the tool as a link to its jar, which only runs directly where the system
    // hands jars to Java by itself.
    const QString jar = QFileInfo(tool).canonicalFilePath();
    if (jar.endsWith(QStringLiteral(".jar")))
        process.start(QStringLiteral("java"), {QStringLiteral("-jar"), jar, path});
    else
        process.start(tool, {path});
    if (!process.waitForFinished(180000))
        return QStringLiteral("epubcheck did not finish");
    const QString report = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return report;
    return QString();
}

} // namespace epub_test
