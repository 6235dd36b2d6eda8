#pragma once
// The floating chapter window's content: a top bar (back to the main editor, the drag handle,
// close), the chapter's name, its own text field with its own undo history and the editor's
// formatter, and the zoom buttons. The page puts it in a ResizableWindow inside an RvFloatingView
// over the editor's body and keeps it while the same chapter floats; refresh() follows the zoom
// and the editor's colours and alignment.
#include <QPointer>
#include <QWidget>

class EditChapterController;
class MyUndoHistoryController;
class QLabel;
class RvGestureDetector;
class VnHeadButton;
class WriterDocumentLayout;
class WriterTextEdit;
class WriterTextEditField;
struct WriterTypingState;

class EditChapterFloatingWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QString kToMainTip = QStringLiteral("切换到常规输入");
    static inline const QString kDragTip = QStringLiteral("拖拽移动窗口");
    static inline const QString kCloseTip = QStringLiteral("关闭窗口");
    static inline const QString kZoomOutTip = QStringLiteral("缩小字体");
    static inline const QString kZoomInTip = QStringLiteral("放大字体");
    static inline const QString kHint = QStringLiteral("请输入正文...");

    EditChapterFloatingWindow(EditChapterController& controller, WriterTypingState& typing, QWidget* parent = nullptr);
    ~EditChapterFloatingWindow() override;

    // The chapter it was made for.
    qint64 chapterId() const { return _chapterId; }
    void refresh();

    WriterTextEdit* edit() const { return _edit; }
    QLabel* nameLabel() const { return _name; }
    RvGestureDetector* dragHandle() const { return _drag; }
    VnHeadButton* toMainButton() const { return _toMain; }
    VnHeadButton* closeButton() const { return _close; }
    VnHeadButton* zoomOutButton() const { return _zoomOut; }
    VnHeadButton* zoomInButton() const { return _zoomIn; }

private:
    // The controller may go before the page's widgets do.
    QPointer<EditChapterController> _controller;
    qint64 _chapterId = 0;
    QLabel* _name;
    WriterTextEdit* _edit;
    WriterDocumentLayout* _layout;
    MyUndoHistoryController* _undo;
    WriterTextEditField* _field;
    RvGestureDetector* _drag;
    VnHeadButton* _toMain;
    VnHeadButton* _close;
    VnHeadButton* _zoomOut;
    VnHeadButton* _zoomIn;
};
