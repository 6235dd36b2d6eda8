#pragma once
// The merge of another device's auto-replace rules, matched by id: a remote rule is taken when no
// local rule has its id (delete records are not consulted) or the local one has a strictly older
// updateTime. Afterwards each typed text (contentA) keeps at most one live rule, the one created
// last; the others go to the recycle bin (isDelete 1, updateTime now), also live duplicates that
// were there before the merge. One transaction; no edit stamp; an empty list does nothing.
#include "app/database/tables/auto_replace_box.h"
#include "platform/core/result.h"

#include <QList>

class SyncMergeAutoReplace {
public:
    static platform::Status merge(QList<AutoReplaceBox> remote);

private:
    static platform::Status trashOlderDuplicates();
};
