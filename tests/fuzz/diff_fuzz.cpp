// Difference of two texts then applying it: the deletions and equalities spell the old text and
// the insertions and equalities the new one, after every cleanup too, in both modes.
#include "fuzz/fuzz_input.h"
#include "platform/text/differ.h"

using namespace platform::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool lineMode = in.flag();
    const int cleanup = in.below(3);
    const int editCost = in.below(10);
    const QString oldText = in.flag() ? in.utf16(600) : QString::fromUtf8(in.bytes(1200));
    const QString newText = in.flag() ? in.utf16(600) : QString::fromUtf8(in.rest());
    Differ differ;
    differ.setEditCost(editCost);
    DiffList diffs = differ.diff(oldText, newText, lineMode);
    if (cleanup == 1)
        Differ::cleanupSemantic(diffs);
    else if (cleanup == 2)
        differ.cleanupEfficiency(diffs);
    FUZZ_CHECK(Differ::oldText(diffs) == oldText, oldText);
    FUZZ_CHECK(Differ::newText(diffs) == newText, newText);
    for (const Diff& d : diffs)
        FUZZ_CHECK(!d.text.isEmpty(), QStringLiteral("an empty edit"));
    return 0;
}
