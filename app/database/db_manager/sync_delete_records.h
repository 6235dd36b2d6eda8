#pragma once
// The ids that this device removed for good, as one merge sees them: the delete records are read
// once, on the first question, and kept for the rest of the merge (a merge writes none before it
// has decided which remote rows to take).
#include "platform/core/result.h"

#include <QSet>
#include <QtGlobal>
#include <optional>

class SyncDeleteRecords {
public:
    // Whether at least one delete record holds `id` as its relativeId.
    platform::Result<bool> holds(qint64 id);

private:
    std::optional<QSet<qint64>> _ids;
};
