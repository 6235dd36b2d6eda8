#pragma once
// Emptying the recycle bin, by kind or as a whole: the seven entries of the bin's "more" menu with
// their confirmation and toast wording, and the store side of each, which tests drive on a store
// without a window.
//
// Each purge runs in one transaction, so a failure part-way (a full disk, say) leaves the whole bin
// as it was. The data-access operations write a delete record for every id they remove, so a later
// sync does not bring the record back; the edit time is stamped once, after the commit, so that the
// next backup carries those records.
#include "platform/core/result.h"

#include <QList>
#include <QString>

namespace recycle_bin_purge {

enum class Kind { chapter, gang, card, timeLine, relation, mindMap, all };

struct Entry {
    Kind kind;
    QString value;   // the menu value, "0" to "6"
    QString word;    // the kind word of the menu text, the dialog title and the toast
    QString message; // the confirmation message

    QString menuText() const { return QStringLiteral("清空") + word; }
    QString toast() const { return QStringLiteral("已清空") + word + QStringLiteral("～"); }
};

// The seven entries in menu order.
const QList<Entry>& entries();
// The entry of a menu value; null for any other value.
const Entry* entryOf(const QString& value);

// Removes every trashed record of the kind for good (live records are never touched), then stamps
// the edit time. Nothing is stamped when it fails.
platform::Status purge(Kind kind);

} // namespace recycle_bin_purge
