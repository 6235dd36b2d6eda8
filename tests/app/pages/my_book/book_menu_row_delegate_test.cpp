#include "app/pages/my_book/book_menu_row_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A row's height came from shaping its name; now a name whose characters clearly fit the width
// takes one line, and one whose characters clearly do not takes two, without shaping it. The count
// must be the shaped one whatever the name, the font and the width, and the lines painted as many.
TEST(BookMenuRowDelegateTest, ANamesLineCountIsTheShapedOneWithOrWithoutShapingIt)
{
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"short", u"第一章 风起"_s},
        {"long, wraps", u"第三百二十一章 夜雨打在窗上，他翻开那本旧书，书页泛黄，字迹模糊"_s},
        {"outside the basic plane", u"第九章 𠀀𠀁𠀂𪚥𰻞"_s},
        {"mixed Latin and Chinese", u"Chapter 12 第十二章 The Long Night 长夜"_s},
        {"digits and punctuation among Chinese", u"第1024章（上）：“归来”——2026年！"_s},
        {"narrow Latin letters", u"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"_s},
        {"wide Latin letters", u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s},
        {"kerned pairs and ligatures", u"AVAVAV To Yo fi fl ffi WA LT"_s},
        {"emoji", u"第八章 🌙🔥❤️✨ 夜"_s},
        {"an emoji sequence joined by ZWJ", u"第七章 👨‍👩‍👧‍👦 一家人"_s},
        {"combining marks", u"Cafe\u0301 nai\u0308ve e\u0300\u0301\u0302\u0303"_s},
        {"Arabic and Thai", u"فصل الأول ภาษาไทย"_s},
        {"Japanese and Korean", u"第一話 はじめまして カタカナ 한국어 이야기"_s},
        {"Korean in conjoining jamo, shaped into a third of their own advances",
         u"\u1112\u1161\u11AB\u1100\u1173\u11AF \u1112\u1161\u11AB\u1100\u1173\u11AF \u110B\u1175\u110B\u1163\u1100\u1175"_s},
        // Drawn twice as wide among kana or Bopomofo as alone in the application's font.
        {"quotation marks among kana and Bopomofo", u"第一話 “はじめまして”“カ”“タ”“ㄅㄆ”"_s},
        {"full-width forms and ideographic spaces", u"ＡＢＣ１２３　第　章"_s},
        {"spaces of set widths and a Hangul filler", u"第\u2003一\u2009章\u202F夜\u3164雨"_s},
        {"a tab and soft hyphens", u"第\t章 hy\u00ADphen\u00ADated"_s},
        {"empty", QString()},
    };
    const QString faces[] = {QApplication::font().family(), u"DejaVu Sans Mono"_s, u"DejaVu Serif"_s,
                             u"WenQuanYi Micro Hei"_s, u"AR PL UKai CN"_s};
    for (const bool sideTab : {false, true}) {
        for (const QString& face : faces) {
            const QFont font(face);
            for (const auto& row : names) {
                // Widths around the shaped advance (where a bound that is off shows) and fixed ones.
                QFont nameFont(face);
                nameFont.setPixelSize(sideTab ? BookMenuRowDelegate::kSideTab.namePixels
                                              : BookMenuRowDelegate::kDetail.namePixels);
                const int advance = QFontMetrics(nameFont).horizontalAdvance(row.name);
                for (const int width : {advance - 1, advance, advance + 1, advance * 2 / 3, 60, 150, 333}) {
                    if (width < 1)
                        continue;
                    SCOPED_TRACE(::testing::Message() << row.what << " in " << face.toStdString() << " at "
                                                      << width << (sideTab ? " (side tab)" : ""));
                    const int expected = advance <= width ? 1 : 2;
                    BookMenuRowDelegate fresh(sideTab);
                    fresh.setBaseFont(font);
                    EXPECT_EQ(fresh.nameLineCount(row.name, width), expected);
                    EXPECT_EQ(fresh.nameLines(row.name, width).size() == 1, expected == 1);
                }
            }
        }
    }
}

} // namespace
