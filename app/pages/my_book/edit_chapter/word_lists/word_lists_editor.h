#pragma once
// What the pages of the editor's word lists ask of the open chapter editor when the author leaves
// them: the auto-replace rules page and the short-phrase pages store their changes at once, and
// the editor reloads what it types with only then. The editor's controller implements it and
// installs itself in the AppContext (wordListsEditor) from its start to its close; while none is
// installed the pages only store.

class WordListsEditor {
public:
    virtual ~WordListsEditor() = default;

    // Reloads the enabled auto-replace rules, in list order.
    virtual void reloadReplaceRules() = 0;
    // Reloads the enabled global phrases, the open book with its own-phrases switch and that
    // book's enabled phrases, then rebuilds the phrase bar.
    virtual void reloadPhrases() = 0;
};
