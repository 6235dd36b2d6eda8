// Files, folders, colours and small text helpers of Tools.
#include "app/extention/extension.h"
#include "app/utils/tools_util.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tools_files {

constexpr int kKeepRecentFiles = 20;

// The value 0 to 15 of an ASCII hex digit in either case, or -1. Digits of other scripts give -1
// too.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Hexadecimal digits only, no sign, no prefix; none for anything else (or an empty text).
std::optional<quint64> parseHex(QStringView text)
{
    // Sixteen digits fill exactly 64 bits, so the multiplication below cannot overflow.
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    quint64 v = 0;
    for (const QChar c : text) {
        const int h = hexValue(c);
        if (h < 0)
            return std::nullopt;
        v = v * 16 + quint64(h);
    }
    return v;
}

// Characters that mean something in a regular expression.
QString escapeRegex(QStringView text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}/-");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

// A head or tail cut that would split a surrogate pair takes the whole pair instead, so that the
// pattern never holds half a character.
qsizetype headLength(QStringView text, qsizetype n)
{
    // If the unit just after the cut is a low surrogate, its high half is the last one kept, so
    // the head grows by one.
    return n < text.size() && text.at(n).isLowSurrogate() ? n + 1 : n;
}

qsizetype tailStart(QStringView text, qsizetype n)
{
    const qsizetype start = text.size() - n;
    return start > 0 && text.at(start).isLowSurrogate() ? start - 1 : start;
}

// Copies depth first and merges into an existing target: files of the same name are replaced,
// others there stay. The first failure ends the whole copy, and what was copied by then is left in
// place.
platform::Result<bool> copyTree(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return platform::Result<bool>::failure(QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(target));
    QDir dir(source);
    if (!dir.isReadable())
        return platform::Result<bool>::failure(QStringLiteral("无法读取文件夹：") + QDir::toNativeSeparators(source));
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString destination = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            auto sub = copyTree(entry.absoluteFilePath(), destination);
            if (!sub)
                return sub;
        } else if (entry.isFile()) {
            // QFile::copy refuses to overwrite, so an old file has to go first.
            if (QFileInfo::exists(destination) && !QFile::remove(destination))
                return platform::Result<bool>::failure(QStringLiteral("无法替换文件：") + QDir::toNativeSeparators(destination));
            if (!QFile::copy(entry.absoluteFilePath(), destination))
                return platform::Result<bool>::failure(QStringLiteral("复制文件失败：") + QDir::toNativeSeparators(entry.absoluteFilePath()));
        }
    }
    return true;
}

} // namespace tools_files

using namespace tools_files;

QString Tools::separator()
{
    return QString(QDir::separator());
}

QString Tools::getTempUnZipPath()
{
    // Backups and sync downloads unpack here, apart from the book import's folder: a sync in the
    // background empties this folder before each download and must not pull an import's files away.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("Unzip")) + u'/';
    QDir().mkpath(path);
    return QDir::toNativeSeparators(path);
}

void Tools::cleanFolderKeepRecent(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // QDir::Time puts the newest first, so the entries from index 20 on are the oldest. Subfolders
    // are not listed and therefore stay.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    for (qsizetype i = kKeepRecentFiles; i < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());
}

bool Tools::hasChildFile(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return false;
    // Subfolders, hidden and system entries count too, not just plain files.
    return !dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

platform::Result<bool> Tools::copyDirectoryPath(const QString& source, const QString& target)
{
    // A source that is a plain file also gives false, and no target folder is made.
    if (!QFileInfo(source).isDir())
        return false;
    return copyTree(source, target);
}

QFileInfoList Tools::entriesInNameOrder(const QString& folder, QDir::Filters filters)
{
    QFileInfoList entries = QDir(folder).entryInfoList(filters | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return naturalNameLess(a.fileName(), b.fileName());
    });
    return entries;
}

// Walks both names in step: digit runs are compared as numbers, other characters by their UTF-16
// value, and the first difference decides. For "a2" and "a10" the runs are 2 and 10; the shorter
// run is the smaller number, so "a2" goes first.
bool Tools::naturalNameLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit() && a.at(i).unicode() < 128;
        const bool digitB = b.at(j).isDigit() && b.at(j).unicode() < 128;
        if (digitA && digitB) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).unicode() >= u'0' && a.at(endA).unicode() <= u'9')
                ++endA;
            while (endB < b.size() && b.at(endB).unicode() >= u'0' && b.at(endB).unicode() <= u'9')
                ++endB;
            // Compare the values without parsing (any length): leading zeros off, then length,
            // then digit by digit.
            QStringView runA = QStringView(a).sliced(i, endA - i);
            QStringView runB = QStringView(b).sliced(j, endB - j);
            // Leaves at least one digit, so that "000" becomes "0" and not an empty run.
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.sliced(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
            if (const int c = runA.compare(runB); c != 0)
                return c < 0;
            // The two positions may move by different amounts: "007" and "7" are equal here, yet
            // take three steps and one.
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with more left goes second: "a" before "ab".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;  // equal by value ("01" and "1"): a fixed order still
}

// Decodes percent escapes as bytes, because one character may span several of them: "%E4%B8%AD"
// gives three bytes and then 「中」. It is all or nothing: a cut-off escape, a wrong digit or bytes
// that are not UTF-8 return the text unchanged, so "100%" stays "100%". A plus sign is not turned
// into a space.
QString Tools::safeDecode(const QString& text)
{
    if (!text.contains(u'%'))
        return text;
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c != '%') {
            bytes += c;
            continue;
        }
        if (i + 2 >= utf8.size())
            return text;
        const int hi = hexValue(QLatin1Char(utf8.at(i + 1)));
        const int lo = hexValue(QLatin1Char(utf8.at(i + 2)));
        if (hi < 0 || lo < 0)
            return text;
        bytes += char(hi * 16 + lo);
        i += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily. Storing the result in a QString runs the conversion, which must
    // happen before hasError() is read.
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? text : decoded;
}

QString Tools::colorToHex(QRgb color)
{
    // Padding to eight digits keeps a zero alpha: 0x00FF0000 becomes "#00FF0000".
    return QStringLiteral("#%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> Tools::hexToColorOrNull(const QString& text)
{
    if (text.size() == 7) {
        const auto v = parseHex(QStringView(text).mid(1));
        if (!v)
            return std::nullopt;
        // Six digits carry no alpha, so the colour is made opaque: "#FF8800" gives 0xFFFF8800.
        return QColor::fromRgba(QRgb(0xFF000000u | quint32(*v)));
    }
    // Room for "#AARRGGBB", the form colorToHex() writes, with alpha first.
    if (text.size() == 9) {
        QString digits = text;
        const qsizetype hash = digits.indexOf(u'#');
        if (hash >= 0)
            digits.remove(hash, 1);
        const auto v = parseHex(digits);
        if (!v)
            return std::nullopt;
        return QColor::fromRgba(QRgb(quint32(*v & 0xFFFFFFFFu)));
    }
    return std::nullopt;
}

QColor Tools::hexToColor(const QString& text, const QColor& defaultColor)
{
    return hexToColorOrNull(text).value_or(defaultColor);
}

QString Tools::formatBytes(qint64 bytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    if (bytes < 1)
        return QStringLiteral("0 B");
    double v = double(bytes);
    int i = 0;
    while (v >= 1024 && i < 8) {
        v /= 1024;
        ++i;
    }
    return QString::number(v, 'f', 2) + u' ' + QLatin1String(units[i]);
}

// Builds a pattern that finds a text by its two ends, so the middle may differ. Up to 6 units the
// whole trimmed text is escaped; up to 9 each end keeps 3 units, beyond that 4. "abcdefghijkl" has
// 12 units and becomes "abcd.{0,32}ijkl".
QString Tools::getRegularFromContent(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype length = t.size();
    if (length <= 6)
        return escapeRegex(t);
    const qsizetype n = length <= 9 ? 3 : 4;
    const QStringView view(t);
    // A counted repeat may not exceed 65,535 in the regular-expression engine: a longer gap is
    // written as several repeats in a row, which match exactly the same.
    constexpr qsizetype kMaxRepeat = 65535;
    QString gap;
    // The gap may be 20 units longer than the whole trimmed text. A length of 70,000 gives 70,020,
    // written as repeats of 65,535 and 4,485.
    qsizetype rest = length + 20;
    for (; rest > kMaxRepeat; rest -= kMaxRepeat)
        gap += QStringLiteral(".{0,") + QString::number(kMaxRepeat) + u'}';
    gap += QStringLiteral(".{0,") + QString::number(rest) + u'}';
    return escapeRegex(view.first(headLength(view, n))) + gap + escapeRegex(view.mid(tailStart(view, n)));
}

qint64 Tools::versionCode()
{
    // The build number is the part after "+" in "1.2.3+45".
    const QString version = QCoreApplication::applicationVersion();
    const qsizetype plus = version.indexOf(u'+');
    bool ok = false;
    // Without a plus sign ok stays false, so a missing build number and an unreadable one both end
    // as 1.
    const qint64 build = plus >= 0 ? version.mid(plus + 1).toLongLong(&ok) : 0;
    return ok ? build : 1;
}
