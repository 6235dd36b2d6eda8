// Counting rules and chapter-number parsing. Properties: counts are never negative nor above the
// text's length; every 64-bit value goes through Chinese numerals and back unchanged; title
// operations never fail on any text and read the numbers they write.
#include "app/utils/tools_util.h"
#include "app/utils/write_count_util.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    // Every non-negative 64-bit value, small ones as often as large ones.
    const qint64 n = qint64((in.u64() & 0x7FFFFFFFFFFFFFFFULL) >> in.below(63));
    const QString chinese = Tools::numberToChinese(n);
    FUZZ_CHECK(Tools::chineseToNumber(chinese) == n, QString::number(n) + u' ' + chinese);
    const QString title = QStringLiteral("第") + chinese + QStringLiteral("章");
    FUZZ_CHECK(Tools::getChapterNum(title) == n, title);
    const QString arabic = QStringLiteral("第") + QString::number(n) + QStringLiteral("卷");
    FUZZ_CHECK(Tools::getChapterNum(arabic) == n, arabic);

    const QString text = in.flag() ? in.utf16(400) : QString::fromUtf8(in.rest());
    const qint64 chars = WriteTextCountUtil::charCount(text);
    const qint64 words = WriteTextCountUtil::textCount(text);
    FUZZ_CHECK(chars >= 0 && chars <= text.size(), QString::number(chars));
    FUZZ_CHECK(words >= 0 && words <= text.size(), QString::number(words));
    (void)Tools::chineseToNumber(text);
    (void)Tools::getChapterNum(text);
    (void)Tools::extractChapterNumberString(text);
    const QString next = Tools::generateNextPrefix(text);
    const QString last = Tools::generateLastPrefix(text);
    FUZZ_CHECK(Tools::getChapterNum(next).has_value(), next);
    FUZZ_CHECK(Tools::getChapterNum(last).has_value(), last);
    return 0;
}
