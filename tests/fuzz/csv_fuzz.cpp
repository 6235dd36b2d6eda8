// CSV: rows built from the input are written and read back equal; any text parses or fails
// cleanly.
#include "fuzz/fuzz_input.h"
#include "platform/text/csv.h"

using platform::text::Csv;
using platform::text::CsvRows;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    platform::ignoreResult(Csv::parse(QString::fromUtf8(in.bytes(512))),
                           "any text may parse or fail: only a crash is a fault");

    CsvRows rows;
    const int rowCount = in.below(8);
    for (int r = 0; r < rowCount; ++r) {
        QStringList fields;
        const int fieldCount = 1 + in.below(6);
        for (int f = 0; f < fieldCount; ++f)
            fields << QString::fromUtf8(in.bytes(24));
        rows << fields;
    }
    const QString text = Csv::format(rows);
    const auto back = Csv::parse(text);
    FUZZ_CHECK(back.ok(), text);
    FUZZ_CHECK(*back == rows, text);
    return 0;
}
