#pragma once
// The two pinned chapter panes as the registry and the side-tab host know them: the left side's
// (tab "previewLeft", height key "last_fix_left_height") and the right side's (tab "previewRight",
// "last_fix_height"). One implementation with the side as a parameter; each side is a type of its
// own, since the registry holds one controller of a type.
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_controller.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_view.h"

template <PinSide Side>
class ChapterPreviewSideController final : public ChapterPreviewController {
public:
    ChapterPreviewSideController(EditChapterController* editor, WriterTypingState& typing, QObject* parent = nullptr)
        : ChapterPreviewController(Side, editor, typing, parent)
    {
    }
};

using ChapterPreviewLeftController = ChapterPreviewSideController<PinSide::Left>;
using ChapterPreviewRightController = ChapterPreviewSideController<PinSide::Right>;
using ChapterPreviewLeftState = ChapterPreviewState;
using ChapterPreviewRightState = ChapterPreviewState;
using ChapterPreviewLeftView = ChapterPreviewSideView<ChapterPreviewLeftController>;
using ChapterPreviewRightView = ChapterPreviewSideView<ChapterPreviewRightController>;
