/*
 * Checks that the strict UTF-8 and GBK decoders give either a whole text or an error. Small fixed
 * inputs come first, with the expected text written out. The GBK decoder is then compared with
 * decodeGbkStrictByIconv through expectDecodesAsIconv, on short samples, on byte pairs and on
 * texts of about 8 MiB. The short comparison first asserts gbkDecodesByTable(), since it is meant
 * to judge the table.
 */
#include "platform/text/strict_decoder.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(StrictDecoder, Utf8AcceptsValidTextAndRefusesMalformedOrTruncated)
{
    EXPECT_EQ(decodeUtf8Strict(QString::fromUtf8("第一章").toUtf8()).value(), QString::fromUtf8("第一章"));
    // The literal is split because a hex escape swallows any hex digits that follow it, and a, b
    // and c are hex digits.
    EXPECT_EQ(decodeUtf8Strict("\xEF\xBB\xBF" "abc").value(), "abc") << "byte-order mark dropped";
    EXPECT_EQ(decodeUtf8Strict("").value(), "");
    EXPECT_FALSE(decodeUtf8Strict("\xB5\xDA\xD2\xBB").ok()) << "GBK bytes are not UTF-8";
    // E7 opens a three-byte sequence, but a single continuation byte follows.
    EXPECT_FALSE(decodeUtf8Strict("ab\xE7\xAC").ok()) << "truncated at the end";
    // These two bytes would yield 0x2F, the slash, which UTF-8 must write as one byte.
    EXPECT_FALSE(decodeUtf8Strict("\xC0\xAF").ok()) << "overlong form";
    // The payload bits give 0xD800, the first surrogate.
    EXPECT_FALSE(decodeUtf8Strict("\xED\xA0\x80").ok()) << "an encoded surrogate";
    // The payload bits give 0x110000, one past the last code point.
    EXPECT_FALSE(decodeUtf8Strict("\xF4\x90\x80\x80").ok()) << "beyond U+10FFFF";
    EXPECT_FALSE(decodeUtf8Strict(QByteArray(100000, 'a') + "\xFF").ok()) << "a bad byte far into the text";
}

TEST(StrictDecoder, GbkDecodesChineseAndRefusesMalformedOrTruncated)
{
    EXPECT_EQ(decodeGbkStrict("\xB5\xDA\xD2\xBB\xD5\xC2\x20\xBF\xAA\xCA\xBC").value(), QString::fromUtf8("第一章 开始"));
    EXPECT_EQ(decodeGbkStrict("plain ascii").value(), "plain ascii");
    EXPECT_EQ(decodeGbkStrict("").value(), "");
    EXPECT_FALSE(decodeGbkStrict("\xB5\xDA\xD2").ok()) << "a lead byte without its trail";
    EXPECT_FALSE(decodeGbkStrict("\xFF\xFF").ok());
    EXPECT_EQ(decodeGbkStrict("ab\x80").value(), QString::fromUtf8("ab€")) << "the one-byte euro sign of code page 936";
    EXPECT_EQ(decodeGbkStrict("\xA1\xA1\xA1\xA1" "a\r\n").value(), QString::fromUtf8("\u3000\u3000a\r\n"));
    // The length is given because a QByteArray made from a bare literal stops at the first NUL.
    EXPECT_EQ(decodeGbkStrict(QByteArray("a\0b", 3)).value(), QString(QByteArray("a\0b", 3))) << "NUL is kept";
    // A long text needs more than one output buffer.
    QByteArray many;
    // 5000 two-byte pairs: 10000 bytes in, 5000 UTF-16 units out.
    for (int i = 0; i < 5000; ++i)
        many += "\xD6\xD0";
    EXPECT_EQ(decodeGbkStrict(many).value(), QString(5000, QChar(0x4E2D)));
}

// The table's text and iconv's, or the same failure and message.
static void expectDecodesAsIconv(const QByteArray& bytes)
{
    const auto table = decodeGbkStrict(bytes);
    const auto iconv = decodeGbkStrictByIconv(bytes);
    // A failed ASSERT leaves this helper but not the test that called it, so the remaining samples
    // still run. It also guards the dereferences below, which need both results to hold a text.
    ASSERT_EQ(table.ok(), iconv.ok());
    if (table.ok())
        EXPECT_TRUE(*table == *iconv) << "the texts differ";  // not printed: a book is long
    else
        EXPECT_EQ(table.error(), iconv.error());
}

// The GBK decoder is a table taken from iconv; it must give iconv's own text, and fail (with the
// same message) exactly where iconv fails.
TEST(StrictDecoder, GbkTableDecodesExactlyAsIconv)
{
    ASSERT_TRUE(gbkDecodesByTable()) << "this system's iconv GBK fits the table, so the table is what runs";
    // The labels appear in failure traces and nowhere else: a sample called malformed is not
    // required to fail, just to end as it does with iconv.
    const struct {
        const char* what;
        QByteArray bytes;
    } samples[] = {
        {"Chinese prose with punctuation", "\xB5\xDA\xD2\xBB\xD5\xC2\xA3\xAC\xC9\xD9\xC4\xEA\xA1\xA3"},
        {"ASCII, line ends and NUL", QByteArray("a\r\nb\0c\t", 7)},
        {"ideographic spaces", "\xA1\xA1\xA1\xA1"},
        {"the one-byte euro sign", "x\x80y"},
        {"a pair with a second byte below 0x80", "\x81\x40\x81\x7E"},
        {"the last pair of the table", "\xFE\x4F"},
        {"malformed: 0xFF", "\xFF\xFF"},
        {"malformed: a lead byte and a space", "\x81\x20"},
        {"malformed: a lead byte and 0x7F", "\x81\x7F"},
        {"malformed: a lead byte and 0xFF", "\xB0\xFF"},
        {"malformed: a lead byte at the end", "abc\xB5"},
        {"malformed: a bad byte far into the text", QByteArray(100000, 'a') + "\xD6\xD0\xFF"},
        {"a pair GBK leaves empty", "\xA2\xA0"},
        {"user-defined area", "\xAA\xA1\xF8\xFE"},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.what);
        expectDecodesAsIconv(s.bytes);
    }
    // Every byte and every pair of bytes, each alone and followed by ASCII.
    int differences = 0;
    // b = -1 stands for the lone byte, so this makes 256 * 257 * 2 = 131584 inputs.
    for (int a = 0; a < 256; ++a) {
        for (int b = -1; b < 256; ++b) {
            QByteArray bytes(1, char(a));
            if (b >= 0)
                bytes += char(b);
            // The added z shows whether a bad or incomplete start is judged the same when more
            // text follows as at the end of the input.
            for (const QByteArray& input : {bytes, QByteArray(bytes + "z")}) {
                const auto table = decodeGbkStrict(input);
                const auto iconv = decodeGbkStrictByIconv(input);
                if (table.ok() != iconv.ok() || (table.ok() && *table != *iconv)) {
                    // Reports the first five differing inputs and keeps counting the others for
                    // the final check.
                    if (++differences <= 5)
                        ADD_FAILURE() << "bytes " << input.toHex().constData();
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// A whole book is decoded in parts between line feeds at once: the same text as iconv's, and the
// same failure wherever the bad bytes stand, a pair cut by a line feed included.
TEST(StrictDecoder, ALongGbkTextDecodesExactlyAsIconv)
{
    QByteArray line;
    // One round is 13 bytes, so a line has 30 * 13 + 2 = 392 bytes, and 21400 lines pass the 8 MiB
    // mark.
    for (int i = 0; i < 30; ++i)
        line += "\xA1\xA1\xB5\xDA\xD2\xBB\xD5\xC2 OK\xA3\xAC";
    line += "\r\n";
    QByteArray book;
    while (book.size() < 8 * 1024 * 1024)
        book += line;
    // This offset falls inside a pair: the 0xFF inserted here parts D5 from its trail byte C2.
    const qsizetype late = book.size() - 1000;
    // insert() and replace() change the array in place, so each variant starts from its own copy
    // of book.
    const struct {
        const char* what;
        QByteArray bytes;
    } samples[] = {
        {"lines of prose", book},
        {"without any line feed", QByteArray(book).replace('\n', ' ')},
        {"a bad byte near the end", QByteArray(book).insert(late, "\xFF")},
        {"a bad byte near the start", QByteArray(book).insert(10, "\xFF")},
        {"a lead byte before a line feed", QByteArray(book).insert(book.indexOf('\n', late), "\xB5")},
        {"a lead byte at the end", book + "\xB5"},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.what);
        expectDecodesAsIconv(s.bytes);
    }
}
