#pragma once
// The pinned chapter pane as its side tab shows it: the chapter's name with a close button, and
// below it the chapter's text field, which scrolls with room of half the pane's height under the
// last line, so that the last lines can be brought up to the middle. The field types through the
// editor's formatter with the pane's own undo history. The pane's widgets are made once and
// refreshed at each rebuild of its controller; ChapterPreviewLeftView and ChapterPreviewRightView
// register the side's controller for as long as they are shown.
#include "lumenkit/page/rv_page_builder.h"

#include <QPointer>
#include <QWidget>

class ChapterPreviewController;
class EditChapterController;
class QLabel;
class RvGlyphIcon;
class RvIconButton;
class VnWriterFormatter;
class WriterDocumentLayout;
class WriterTextEdit;
class WriterTextEditField;
struct WriterTypingState;

class ChapterPreviewPane : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("请输入正文...");
    static inline const QString kCloseTip = QStringLiteral("关闭");

    ChapterPreviewPane(ChapterPreviewController& controller, VnWriterFormatter& formatter, WriterTypingState& typing,
                       QWidget* parent = nullptr);
    ~ChapterPreviewPane() override;

    // Shows what the controller's state holds now.
    void refresh();

    QLabel* titleLabel() const { return _title; }
    RvIconButton* closeButton() const { return _close; }
    WriterTextEdit* textEdit() const { return _edit; }
    WriterDocumentLayout* documentLayout() const { return _layout; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ChapterPreviewController> _controller;
    QLabel* _title;
    RvGlyphIcon* _closeIcon;
    RvIconButton* _close;
    WriterTextEdit* _edit;
    WriterDocumentLayout* _layout;
    WriterTextEditField* _field;
};

// The editor's formatter, without this header needing the editor's.
VnWriterFormatter& chapterPreviewFormatter(EditChapterController& editor);

// One side's pane with its registered controller of type Controller.
template <class Controller>
class ChapterPreviewSideView : public QWidget {
public:
    ChapterPreviewSideView(EditChapterController& editor, WriterTypingState& typing, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        EditChapterController* e = &editor;
        WriterTypingState* t = &typing;
        _builder = RvPageBuilder<Controller>::fill(
            this, new Controller(e, typing), true, [this, e, t](Controller& c) -> QWidget* {
                if (!_pane)
                    _pane = new ChapterPreviewPane(c, chapterPreviewFormatter(*e), *t);
                _pane->refresh();
                return _pane;
            });
        _builder->ensureBuilt();
    }

    Controller* controller() const { return _builder->controller(); }
    ChapterPreviewPane* pane() const { return _pane; }

private:
    RvPageBuilder<Controller>* _builder = nullptr;
    QPointer<ChapterPreviewPane> _pane;
};
