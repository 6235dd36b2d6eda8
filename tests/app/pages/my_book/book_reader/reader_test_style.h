#pragma once
// The page style the reader tests lay out with: the Kai face of fonts-arphic-ukai named outright,
// so that line breaks do not depend on which fonts the machine has or which custom font is set.
#include "app/pages/my_book/book_reader/page_text_style.h"

#include <QFontDatabase>

inline PageTextStyle kaiPageStyle(double size = 18, double lineHeight = 2.0)
{
    PageTextStyle style;
    style.font = QFont(QStringLiteral("AR PL UKai CN"));
    style.font.setPixelSize(int(size));
    style.fontSize = int(size);
    style.lineHeight = lineHeight;
    style.color = QColor(0xFF131002);
    return style;
}

// A chapter of `paragraphs` paragraphs of a few lines each, without a final line break.
inline QString readerChapterText(int paragraphs)
{
    QString text;
    for (int i = 1; i <= paragraphs; ++i)
        text += QStringLiteral("　　第%1段：夜里起了风，窗外的竹子一直在响，她把灯芯拨亮了一点，又低头写字。\n").arg(i);
    text.chop(1);
    return text;
}

inline bool kaiInstalled() { return QFontDatabase::families().contains(QStringLiteral("AR PL UKai CN")); }
