#include "platform/text/strict_decoder.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(StrictDecoder, Utf8AcceptsValidTextAndRefusesMalformedOrTruncated)
{
    EXPECT_EQ(decodeUtf8Strict(QString::fromUtf8("第一章").toUtf8()).value(), QString::fromUtf8("第一章"));
    EXPECT_EQ(decodeUtf8Strict("\xEF\xBB\xBF" "abc").value(), "abc") << "byte-order mark dropped";
    EXPECT_EQ(decodeUtf8Strict("").value(), "");
    EXPECT_FALSE(decodeUtf8Strict("\xB5\xDA\xD2\xBB").ok()) << "GBK bytes are not UTF-8";
    EXPECT_FALSE(decodeUtf8Strict("ab\xE7\xAC").ok()) << "truncated at the end";
    EXPECT_FALSE(decodeUtf8Strict("\xC0\xAF").ok()) << "overlong form";
    EXPECT_FALSE(decodeUtf8Strict("\xED\xA0\x80").ok()) << "an encoded surrogate";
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
    EXPECT_EQ(decodeGbkStrict(QByteArray("a\0b", 3)).value(), QString(QByteArray("a\0b", 3))) << "NUL is kept";
    // A long text needs more than one output buffer.
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "\xD6\xD0";
    EXPECT_EQ(decodeGbkStrict(many).value(), QString(5000, QChar(0x4E2D)));
}
