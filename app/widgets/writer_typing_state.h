#pragma once
// The process-wide values of the writer's typing rules, shared by every chapter text field: the
// flags that the paste and cut hooks and the chapter editor raise, the held copies of the typing
// preferences (read on every key, so held instead of read from the preferences file), the
// composition in progress and the running counters of the open chapter editor.
#include "app/widgets/editing_value.h"
#include "platform/state/rx.h"

#include <optional>

struct WriterTypingState {
    // Raised by the paste and cut hooks just before the change they announce; lowered by the
    // formatter at the end of that change.
    bool isPasting = false;
    bool isCutting = false;
    // The field being edited shows an outline item, not a chapter.
    bool isEditingGang = false;

    // Held preference copies.
    std::optional<bool> copyCountEnable;   // "sp_key_of_copy_count_enable"; none counts as false
    bool autoFillDoubleChar = true;        // "sp_key_of_auto_fill_double_char"
    bool maoAutoQuote = false;             // "sp_key_of_mao_auto_quote"
    bool enableAutoChapter = false;        // "enable_auto_chapter"
    bool ttsEnable = false;                // "sp_key_of_tts_enable"
    int formatLines = 0;                   // "format_lines": -1 keeps blank lines, 0..3 blank lines

    // The field's value just before the current input-method composition began.
    std::optional<EditingValue> valueBeforeComposing;

    // Typed characters and words since the chapter editor opened.
    platform::state::Rx<qint64> curTimeCharQty{0};
    platform::state::Rx<qint64> curTimeTextQty{0};

    // Loads every held copy from the preferences (at start-up and when the settings change).
    void loadHeldPreferences();

    static WriterTypingState& global();
};
