#pragma once
// The long-picture page's plain state: the chapter's title and content as the editor held them,
// the editor's look of the current mode, and the three switches of this picture (ruled lines from
// the editor's setting, watermark from its own, border on), none of which is stored.
#include "app/pages/my_book/edit_chapter/editor_text_look.h"

#include <QString>

struct ExportLongPicState {
    QString title;
    QString content;
    editor_text_look::PageLook look;
    bool gridVisible = false;
    bool waterVisible = false;
    bool borderVisible = true;
};
