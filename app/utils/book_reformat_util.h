#pragma once
// Whole-book typesetting: the one-key typesetting of WriteFormatUtil applied to every live chapter
// of a book at once (outline items and chapters in the recycle bin are left alone).
//
// The run is one transaction: either every changed chapter is stored or none is, and the
// backup's edit stamp is written once, when it commits, not once per chapter. Only a chapter whose
// text the typesetting changes is stored again (new text and counts, and the chapter's own edit
// marks: this device, version + 1, updateTime now), so typesetting an already tidy book creates no
// new versions for sync to move around. Afterwards each changed chapter that is open in the editor
// (main editor, floating window, pinned panes) is shown with its new text, so the editor does not
// save its old text over it. The editor's unsaved changes are stored before the chapters are read;
// when that fails nothing is typeset.
#include "app/utils/write_format_util.h"
#include "platform/core/result.h"

#include <QList>

class BookReformatUtil {
public:
    // The ids of the chapters whose text changed, in store order.
    static platform::Result<QList<qint64>> reformatBook(qint64 bookId, const WriteFormatUtil::Options& options);
};
