#pragma once
// The values of the writer's typing rules for the run, shared by every chapter text field: the
// flags that the paste and cut hooks and the chapter editor raise, the held copy of the paste
// counting switch, the composition in progress and the running counters of the open chapter
// editor. The application owns one (in its AppContext); the other typing preferences are held in
// AppSettings.
#include "lumenkit/widgets/textFiled/rv_text_editing_value.h"
#include "platform/state/rx.h"

#include <optional>

struct WriterTypingState {
    // Raised by the paste and cut hooks just before the change they announce; lowered by the
    // formatter at the end of that change.
    bool isPasting = false;
    bool isCutting = false;
    // The field being edited shows an outline item, not a chapter.
    bool isEditingGang = false;

    // Held copy of "sp_key_of_copy_count_enable", loaded by the chapter editor; none counts as
    // false.
    std::optional<bool> copyCountEnable;

    // The field's value just before the current input-method composition began.
    std::optional<RvTextEditingValue> valueBeforeComposing;

    // Typed characters and words since the chapter editor opened.
    platform::state::Rx<qint64> curTimeCharQty{0};
    platform::state::Rx<qint64> curTimeTextQty{0};
};
