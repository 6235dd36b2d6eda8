#pragma once
// What the reading preview asks of the open chapter editor: the title and the content as typed and
// the caret, word of their changes, and the selection of a page's range. The editor's controller
// installs one in the AppContext (readPreviewEditor) from its start to its close; while none is
// installed the preview shows an empty chapter.
#include <QObject>
#include <QString>
#include <functional>

class ReadPreviewEditor {
public:
    virtual ~ReadPreviewEditor() = default;

    virtual QString title() const = 0;
    // The whole text, built when asked: callers read it when they need it, not at every change.
    virtual QString content() const = 0;
    // The caret's offset, where the selection last collapsed.
    virtual int caretOffset() const = 0;

    // Each callback runs (bound to `context`) after every change of its value.
    struct Watchers {
        std::function<void()> title;
        std::function<void()> content;
        std::function<void()> caret;
    };
    virtual void watch(QObject* context, Watchers watchers) = 0;

    // Selects [start, end) of the content (both clamped to it), focuses the editor and scrolls the
    // selection into view.
    virtual void selectRange(int start, int end) = 0;
};
