// The editor as the reading preview sees it: its live title, content and caret and the selection
// of a page's range, installed in the AppContext from the editor's start to its close.
#include "app/config/app_context.h"
#include "app/pages/my_book/book_reader/read_preview_editor.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

namespace edit_chapter_reading {

// Forwards the preview's calls straight to the editor's state, keeping no copy of title, text or
// caret. The editor is its QObject parent, so the link dies with it at the latest; by then the
// editor's own members are already gone, so the destructor may use only _app.
class ReadLink : public QObject, public ReadPreviewEditor {
public:
    ReadLink(EditChapterController& editor, AppContext& app) : QObject(&editor), _editor(editor), _app(app)
    {
        _app.readPreviewEditor = this;
    }
    ~ReadLink() override
    {
        // Another link may have registered since; its entry must survive this one's end.
        if (_app.readPreviewEditor == this)
            _app.readPreviewEditor = nullptr;
    }

    QString title() const override { return _editor.state.titleText(); }
    QString content() const override { return _editor.state.contentText().text(); }
    int caretOffset() const override { return int(_editor.state.caretOffset()); }
    void watch(QObject* context, Watchers watchers) override
    {
        // A caller may leave out watchers it doesn't need; empty ones are not registered.
        if (watchers.title)
            _editor.state.titleText.watch(context, std::move(watchers.title));
        if (watchers.content)
            _editor.state.contentText.watch(context, std::move(watchers.content));
        if (watchers.caret)
            _editor.state.caretOffset.watch(context, std::move(watchers.caret));
    }
    void selectRange(int start, int end) override { _editor.setCursorSelection(start, end); }

private:
    EditChapterController& _editor;
    AppContext& _app;
};

} // namespace edit_chapter_reading

void EditChapterController::linkReadPreview(bool on)
{
    // No Q_OBJECT in ReadLink, hence dynamic_cast rather than qobject_cast. Searching the children
    // makes a repeated call with the same value harmless.
    edit_chapter_reading::ReadLink* link = nullptr;
    for (QObject* child : children())
        if (auto* found = dynamic_cast<edit_chapter_reading::ReadLink*>(child))
            link = found;
    if (on && !link)
        new edit_chapter_reading::ReadLink(*this, _app);
    else if (!on)
        delete link;
}
