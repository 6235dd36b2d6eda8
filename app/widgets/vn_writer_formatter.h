#pragma once
// The writer's typing rules for chapter text. Every change of a chapter text field passes through
// formatEditUpdate(), which returns the value the field takes: auto-replace rules, Enter with
// blank lines, indentation and an automatic full stop, the automatic chapter split, quotes after a
// colon, paired punctuation and line-break normalising. It also does all live counting of typed and
// deleted text (the editor's running counters, today's record, the writing room) and hands short
// typed pieces to the read-aloud queue.
//
// The formatter itself holds nothing: what it remembers lives in the typing state it is given, the
// typing preferences it follows in the application's settings, and its neighbours are reached
// through a WriterFormatterEnv.
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"
#include "app/widgets/writer_formatter_env.h"
#include "app/widgets/writer_typing_state.h"

class AppSettings;

class VnWriterFormatter : public RvTextInputFormatter {
public:
    // `state` and `settings` are the application's, `env` the open editor's or the program's (the
    // caller keeps all three alive).
    VnWriterFormatter(WriterTypingState& state, const AppSettings& settings, WriterFormatterEnv& env)
        : _state(state), _settings(settings), _env(env)
    {
    }

    RvTextEditingValue formatEditUpdate(const RvTextEditingValue& oldValue,
                                        const RvTextEditingValue& newValue) const override;

    void countAdd(const QString& text) const;
    void countDelete(const QString& text, bool isSelectionDelete = false) const;

    // Counts a change that the typing rules do not reshape (undo, redo, a drag inside the field)
    // as the removal of `removed` and the writing of `added`; ends the change like
    // formatEditUpdate.
    void countChange(const QString& removed, const QString& added) const;
    // Counts text removed by a deletion key or a cut (isSelectionDelete: a selection was removed)
    // and ends the change like formatEditUpdate.
    void countDeletion(const QString& removed, bool isSelectionDelete) const;

    // How far before the paragraph of a typed key the rules may look: the longest auto-replace
    // text (the other rules see only the paragraph around the caret).
    int lookBehind() const;

private:
    WriterFormatterEnv* env() const { return &_env; }
    RvTextEditingValue finish(RvTextEditingValue value) const;
    std::optional<RvTextEditingValue> autoReplace(const RvTextEditingValue& newValue) const;
    RvTextEditingValue enter(const RvTextEditingValue& prev, const QString& left, const QString& right,
                       int k, bool onlyInserted) const;

    WriterTypingState& _state;
    const AppSettings& _settings;
    WriterFormatterEnv& _env;
};
