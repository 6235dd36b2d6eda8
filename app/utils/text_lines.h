#pragma once
// Text cut to a number of wrapped lines: what a list cell or a label shows of a long preview. The
// lines are laid out as given (a word-wrapped label wraps at word boundaries, a painted cell may
// break anywhere); when the text goes on past the last line, that line ends in "…".
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextOption>

class QTextLayout;

class TextLines {
public:
    static inline const QString kEllipsis = QStringLiteral("…");

    // The lines shown (line breaks taken out, the last one closed by the ellipsis when cut), how
    // many characters of the text they keep, and whether the text was cut.
    QStringList lines;
    qsizetype kept = 0;
    bool elided = false;

    static TextLines fit(const QString& text, const QFont& font, int width, int maxLines,
                         QTextOption::WrapMode wrap = QTextOption::WordWrap);

    // Lays `text` out in `layout` as it stands (a line break ends a line only as
    // QChar::LineSeparator) at `width`, at most `maxLines` lines, each under the one before, for
    // counting them or drawing them. Returns how many lines it made.
    static int layOut(QTextLayout& layout, const QString& text, const QFont& font, double width, int maxLines,
                      QTextOption::WrapMode wrap);
};
