#pragma once
// Small helpers on texts, files and drawing paths that the whole application shares.
#include "lumenkit/utils/path_metric.h"

#include <QFileInfo>
#include <QPainterPath>
#include <QString>
#include <optional>

// Paths split at both "\" and "/", whatever the platform; "%5C" counts as a backslash.
namespace StringExt {
// Index of the last "\" or "/", -1 when there is none.
qsizetype lastSeparatorIndex(const QString& path);
// The part after the last separator; the path unchanged when it has none.
QString fileName(const QString& path);
// The part before the last separator (without it); the path unchanged when it has none.
QString filePath(const QString& path);
// Unicode white space; the ideographic space U+3000 and the byte-order mark U+FEFF count too.
bool isBlank(QChar c);
// The text without white space (isBlank) at either end.
QString trimUnicode(const QString& text);
// A text made fit to be one file name on every desktop system: each of \ / : * ? " < > | and
// every control character becomes "_", dots and blanks at the end go (Windows drops them), and
// a name left empty, "." or ".." becomes "_". So a title can never point into another folder.
QString safeFileName(const QString& name);
// A name read from the preferences or a server row (another device's backup can put any text
// there), used as it is for one file of a known folder: none when it is empty, holds a separator
// (also "%5C"), "..", a drive colon or NUL, so that it can never reach outside that folder.
std::optional<QString> plainFileName(const QString& name);
} // namespace StringExt

namespace StringExt2 {
// The text when it is neither null nor empty, else `str`.
QString placeHolder(const std::optional<QString>& text, const QString& str = QStringLiteral("-"));
QString placeHolder(const QString& text, const QString& str = QStringLiteral("-"));
} // namespace StringExt2

namespace FileSystemEntityExt {
QString fileName(const QFileInfo& entity);
QString filePath(const QFileInfo& file);
} // namespace FileSystemEntityExt

namespace PathEx {
// The widget library's metric of a path's first contour (length, point at a length, piece between
// two lengths); none when the path has no contour.
using ::PathMetric;
inline std::optional<PathMetric> computeMetric(const QPainterPath& path) { return PathMetric::ofFirstContour(path); }
} // namespace PathEx
