/*
 * Splits paths, trims texts and makes file names by working on the characters alone, without
 * touching the disk. The path functions first turn "%5C" into a backslash and then look for the
 * last separator, and the QFileInfo versions pass their path text on to them.
 */
#include "app/extention/extension.h"

#include "lumenkit/utils/file_util.h"


namespace extension_helpers {

// Works on a copy, so the caller's text is unchanged. Each replacement shortens the text by two
// characters, so an index found in the result doesn't fit the original path.
QString withBackslashes(const QString& path)
{
    QString p = path;
    p.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    return p;
}

} // namespace extension_helpers

qsizetype StringExt::lastSeparatorIndex(const QString& path)
{
    // A missing character gives -1, so the larger index is -1 only when both are missing. In
    // "C:\a/b" the indexes are 2 and 4, and 4 wins.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

QString StringExt::fileName(const QString& path)
{
    const QString p = extension_helpers::withBackslashes(path);
    const qsizetype i = lastSeparatorIndex(p);
    // "a%5Cb.txt" becomes "a\b.txt" with index 1, giving "b.txt"; a path ending in a separator
    // gives an empty name.
    return i < 0 ? path : p.mid(i + 1);
}

QString StringExt::filePath(const QString& path)
{
    const QString p = extension_helpers::withBackslashes(path);
    const qsizetype i = lastSeparatorIndex(p);
    return i < 0 ? path : p.left(i);
}

std::optional<QString> StringExt::plainFileName(const QString& name)
{
    // "%5C" counts as the separator it stands for.
    if (!FileUtil::isPlainFileName(extension_helpers::withBackslashes(name)))
        return std::nullopt;
    return name;
}

bool StringExt::isBlank(QChar c)
{
    // U+FEFF needs its own test because Unicode classes it as a format character, which isSpace()
    // doesn't count.
    return c.isSpace() || c == QChar(0x3000) || c == QChar(0xFEFF);
}

QString StringExt::trimUnicode(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    // For a text of blanks only, start has already reached end, so this loop does not run and the
    // result is empty.
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

QString StringExt::safeFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c)) ? QLatin1Char('_') : c;
    // Runs after the replacement: "a:b. ." is "a_b. ." by now and ends as "a_b", while ".." loses
    // everything and becomes "_" below.
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    if (out.isEmpty())
        return QStringLiteral("_");
    return out;
}

QString StringExt2::placeHolder(const std::optional<QString>& text, const QString& str)
{
    return text && !text->isEmpty() ? *text : str;
}

QString StringExt2::placeHolder(const QString& text, const QString& str)
{
    return text.isEmpty() ? str : text;
}

QString FileSystemEntityExt::fileName(const QFileInfo& entity)
{
    return StringExt::fileName(entity.filePath());
}

QString FileSystemEntityExt::filePath(const QFileInfo& file)
{
    return StringExt::filePath(file.filePath());
}
