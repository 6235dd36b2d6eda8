// The mark pattern builder: the pattern of any marked text compiles and finds that text again
// inside a chapter, or, where the text cannot be a pattern, the mark falls back to a literal search
// that finds it.
#include "app/database/tables/record_helpers.h"
#include "app/utils/tools_util.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    FuBiBox mark;
    const bool longMark = in.flag();
    QString marked = in.flag() ? in.utf16(300) : QString::fromUtf8(in.bytes(600));
    // A long mark, where the gap of the pattern grows past what one counted repeat allows.
    if (longMark)
        marked = QStringLiteral("长") + marked.repeated(70000 / (marked.size() + 1) + 1) + QStringLiteral("篇");
    mark.relativeContent = marked;
    const QString chapter = QString::fromUtf8(in.bytes(40)) + marked + QString::fromUtf8(in.rest());

    const QRegularExpression pattern = RecordHelpers::markPattern(mark);
    if (marked.isValidUtf16())
        FUZZ_CHECK(pattern.isValid(), pattern.pattern().left(200) + u' ' + pattern.errorString());
    if (pattern.isValid() && chapter.isValidUtf16())
        FUZZ_CHECK(pattern.match(chapter).hasMatch(), pattern.pattern().left(200));
    const auto found = RecordHelpers::findMark(mark, chapter);
    FUZZ_CHECK(found.has_value(), marked.left(200));
    FUZZ_CHECK(found->start >= 0 && found->start + found->length <= chapter.size(), QString::number(found->start));
    return 0;
}
