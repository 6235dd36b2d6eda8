// TXT import: encoding detection (UTF-8, else GBK), normalising and the chapter split, on any
// bytes. Properties: a decoded text leaves normalising without NUL and without "\r\n"; the split
// keeps its chapters' bodies inside the text.
#include "app/utils/import_util.h"
#include "fuzz/fuzz_input.h"
#include "lumenkit/utils/file_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto decoded = FileUtil::decodeAutoEncoding(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (!decoded)
        return 0;
    const QString text = ImportUtil::normalize(*decoded);
    FUZZ_CHECK(!text.contains(QChar(0)), text);
    FUZZ_CHECK(!text.contains(QLatin1String("\r\n")), text);
    FUZZ_CHECK(ImportUtil::normalize(text) == text, text);
    for (const auto rules : {ImportUtil::TitleRules::Book, ImportUtil::TitleRules::Juan}) {
        const auto chapters = ImportUtil::splitChapters(text, rules);
        if (!chapters)
            continue;
        for (const auto& chapter : *chapters)
            FUZZ_CHECK(text.contains(chapter.body), chapter.body);
    }
    return 0;
}
