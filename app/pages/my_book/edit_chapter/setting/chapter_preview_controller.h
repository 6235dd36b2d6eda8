#pragma once
// One pinned chapter pane of the editor's side bars: a small editor of its own beside the main
// one, showing the chapter (or outline item) pinned on its side, with its own undo history, its
// own save half a second after typing stops (and within SaveDelay's longest wait while it goes
// on), a history entry when the chapter leaves the pane, and
// the caret kept clear of the pane's lower edge. The two sides are one implementation with the
// side as a parameter; ChapterPreviewLeftController and ChapterPreviewRightController are the
// types the registry knows them by.
//
// The pane reaches the editor's controller it is given (it belongs to its page): the side's pinned
// id, the typing formatter, the save indicator, the chapter tree and the book's totals. It works
// on its field through EditChapterField, so tests drive it without a window.
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_pane.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/state/rx.h"

#include <QColor>
#include <QPointer>
#include <optional>

class EditChapterController;
class EditChapterField;
class FieldScrollLift;
class MyUndoHistoryController;
class QTimer;
class SaveDelay;
struct ChapterChanges;
struct WriterTypingState;

struct ChapterPreviewState {
    std::optional<WriteChapterBox> chapter;
    // Set by typing, cleared by a full save.
    platform::state::Rx<bool> unsaved{false};
    // The field's text is empty (the caret keeps the line's own height then).
    bool empty = true;
    std::optional<double> lineSpacing;
    std::optional<double> charSpacing;
    bool centerContent = false;
    bool justifyContent = false;
    double autoScrollPercent = 0.9;
    std::optional<QColor> textColor;
    std::optional<QColor> hintColor;
    // The caret offset when the chapter was loaded: the caret resting there scrolls nothing.
    int loadCaret = 0;
    // Visible height of the pane's scroll area, once it was laid out.
    std::optional<double> paneHeight;
};

class ChapterPreviewController : public RvPageController, public EditChapterPinnedPane {
    Q_OBJECT
public:
    // The field's own delay after the last change before the pane saves; steady typing is stored
    // within SaveDelay::kLongestWaitMs all the same.
    static constexpr int kSaveDelayMs = 500;
    // The reported pane height is stored once it stood this long.
    static constexpr int kHeightStoreDelayMs = 1000;
    static constexpr int kAutoScrollMs = 150;
    // One line's allowance under the caret (18 × 1.2), whatever the font size.
    static constexpr double kLineAllowance = 21.6;
    static inline const QString kLeftHeightKey = QStringLiteral("last_fix_left_height");
    static inline const QString kRightHeightKey = QStringLiteral("last_fix_height");
    static inline const QString kSaveFailed = QStringLiteral("保存失败，请重试");

    ChapterPreviewController(PinSide side, EditChapterController* editor, WriterTypingState& typing,
                             QObject* parent = nullptr);
    ~ChapterPreviewController() override;

    PinSide side() const { return _side; }
    EditChapterController* editor() const { return _editor; }
    static QString heightKey(PinSide side) { return side == PinSide::Left ? kLeftHeightKey : kRightHeightKey; }

    ChapterPreviewState state;

    // The pane's text field (null detaches it); the view hands it over before the pane starts.
    void attachField(EditChapterField* field);
    EditChapterField* field() const { return _field; }
    MyUndoHistoryController& undoHistory() { return *_undo; }
    QTimer* saveTimer() const;
    QTimer* heightStoreTimer() const { return _heightTimer; }
    bool isAutoScrolling() const;

    // Reloads the side's pinned chapter and the theme and format (also after a sync).
    void refreshData();
    // Shows the loaded chapter in the field.
    void initData();
    void setText(const QString& text, bool fromSync, const WriteChapterBox& record);
    // Stores the typing (or only caret and scroll when nothing was typed); with needHistory a
    // history entry too.
    void saveIfNeeded(bool needHistory = false);
    void addToHistory();
    // The field's text changed: by typing, or (fromSync) from another device.
    void onValueChanged(bool fromSync = false);
    void autoScroll();
    void initFormat();
    void initTheme();
    // The close button: saved with a history entry, then the side is unpinned; a refused save
    // keeps the pane and its text.
    void cancelFixSizeBar();
    // The field took the focus: the formatter types for an outline item or a chapter.
    void onFocusIn();
    // The scroll area's visible height after a layout; stored for the side once it stands.
    void reportPaneHeight(double height);
    // The base font size of the pane's text (the editor's, 18 without one).
    double fontSize() const;

    // ---- EditChapterPinnedPane --------------------------------------------------------------
    qint64 chapterId() const override { return state.chapter ? state.chapter->id : 0; }
    void flushPendingSave() override;
    void showText(const QString& text, const WriteChapterBox& newChapter, bool fromSync) override
    {
        setText(text, fromSync, newChapter);
    }
    void takeStoredFields(const WriteChapterBox& stored) override;
    bool letGo() override;
    bool changeToChapter(qint64 chapterId) override;

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void afterNextFrame(std::function<void()> work);
    // Writes the pane's text, caret and scroll onto the chapter's stored row in one transaction.
    enum class Stored { written, gone, failed };
    Stored storeTyping();
    void setEditorDirty(bool dirty);
    void storeHeightNow();

    PinSide _side;
    QPointer<EditChapterController> _editor;
    WriterTypingState& _typing;
    EditChapterField* _field = nullptr;
    MyUndoHistoryController* _undo;
    SaveDelay* _save;
    QTimer* _heightTimer;
    FieldScrollLift* _lift;
    // Typing not yet kept by a history entry.
    bool _typedSinceHistory = false;
    // The chapter's scroll position, taken again after the pane's first layout.
    std::optional<int> _pendingScrollY;
};
