// The WebDAV multistatus parser on any document. Properties: no entry is the listed folder itself,
// and no entry name could leave the folder when callers join it to a local or remote path.
#include "fuzz/fuzz_input.h"
#include "platform/webdav/multistatus_parser.h"

using platform::webdav::MultistatusParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), int(size));
    const auto entries = MultistatusParser::parse(xml, QStringLiteral("/Pennova/backups"), QStringLiteral("/dav/Pennova/backups/"));
    if (!entries)
        return 0;
    for (const auto& entry : *entries) {
        FUZZ_CHECK(!entry.name.isEmpty() && entry.name != QLatin1String(".") && entry.name != QLatin1String(".."), entry.name);
        FUZZ_CHECK(!entry.name.contains(u'/') && !entry.name.contains(u'\\'), entry.name);
        FUZZ_CHECK(entry.path == QStringLiteral("/Pennova/backups/") + entry.name, entry.path);
        FUZZ_CHECK(entry.size >= 0, QString::number(entry.size));
    }
    return 0;
}
