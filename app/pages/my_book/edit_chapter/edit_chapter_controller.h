#pragma once
// The chapter editor's controller: opens a chapter (or outline item) of a book in the main editor,
// follows every change of the title and content fields, saves shortly after typing stops (and,
// while it goes on, within SaveDelay::kLongestWaitMs of the oldest unsaved change), keeps
// history snapshots, the live counts and the time spent, keeps the open books and chapter tags,
// and reads the format, theme and highlight rules the page is drawn with. The data lives in
// EditChapterState; the page reaches the fields' widgets, the controller only the narrow
// EditChapterField. While it runs it is the store's open chapter editor and gives the chapter
// field's formatter its own environment.
//
// The operations are split over several files by concern: opening and changes
// (edit_chapter_controller.cpp), saves, counts and timers (…_save.cpp), books and tags
// (…_books.cpp), format and theme (…_format.cpp), highlights (…_highlight.cpp), marks, caret
// placement and measuring (…_marks.cpp), and what the chapter tree asks of the panes
// (…_panes.cpp).
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/open_chapter_panes.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/fu_bi_box.h"
#include "app/database/tables/write_min_gan_word_box.h"
#include "app/pages/my_book/book_detail/planning_editor.h"
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_rules.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_field.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_pane.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_state.h"
#include "app/pages/my_book/edit_chapter/entity/min_gan_word_writer_entity.h"
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_lists_editor.h"
#include "app/pages/my_book/editor_chapter_tree.h"
#include "app/utils/audio_player_util.h"
#include "app/utils/literal_finder.h"
#include "app/widgets/particle_burst.h"
#include "lumenkit/page/rv_page_controller.h"
#include "lumenkit/utils/event_bus.h"
#include "lumenkit/widgets/floating/rv_floating_view.h"
#include "platform/core/result.h"

#include <QPoint>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
struct ChapterChanges;
class AppDataAccessContext;
class ChapterExportFlow;
class EditChapterFormatterEnv;
namespace platform::desktop {
class HotKeyService;
}
class MyUndoHistoryController;
class QTimer;
class RichPatternTextController;
class SaveDelay;
class SensitiveWordMatcher;
class TagSelectorController;
class TypingTimeTracker;
class VnWriterFormatter;
class WriterFormatterEnv;
struct PatternStyle;

class EditChapterController : public RvPageController,
                              public OpenChapterEditor,
                              public OpenChapterPanes,
                              public PlanningEditor,
                              public SettingsPanelEditor,
                              public WordListsEditor {
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 1200;
    static constexpr int kStayTickMs = 1000;
    static constexpr qint64 kHistoryEveryMs = 60000;
    static inline const QString kBookGone = QStringLiteral("作品不存在或已被删除");
    static inline const QString kChapterGoneUnsaved = QStringLiteral("本章已被彻底删除，未保存");
    static inline const QString kSaveFailed = QStringLiteral("保存失败，请重试");
    static inline const QString kSaved = QStringLiteral("保存成功！");
    static inline const QString kConflictTitle = QStringLiteral("同步冲突提醒");
    static inline const QString kMarkGone = QStringLiteral("标记不存在或已被删除");
    static inline const QString kMarkTextGone = QStringLiteral("未找到关联的内容，可能是修改或删除了");
    static inline const QString kEditMark = QStringLiteral("修改标记");

    // `editorContext` is where the controller installs itself as the open chapter editor from
    // onInit to onClose (the program's AppDataAccessContext).
    EditChapterController(AppContext& app, AppDataAccessContext& editorContext, const QVariantMap& routeArgs,
                          QObject* parent = nullptr);
    ~EditChapterController() override;

    EditChapterState state;

    // ---- What the page hands over ------------------------------------------------------------
    // The content field (null detaches it). The page calls this before the controller starts.
    void attachContentField(EditChapterField* field);
    EditChapterField* contentField() const { return _field; }
    // The floating window's field, while the floating window is open (null detaches it). A field
    // attached after a chapter was floated receives its text; each change of it marks the
    // floating chapter and restarts its save delay.
    void attachFloatingField(EditChapterField* field);
    EditChapterField* floatingField() const { return _floatingField; }
    // The pinned panes, while they are open.
    void attachPinnedPanes(EditChapterPinnedPane* left, EditChapterPinnedPane* right);
    // One side's pane from its start to its close (null: none); a pane detaches only itself.
    void attachPinnedPane(PinSide side, EditChapterPinnedPane* pane);
    void detachPinnedPane(PinSide side, const EditChapterPinnedPane* pane);
    // The formatter the content field types through; it uses this editor's environment between
    // onInit and onClose.
    VnWriterFormatter& formatter() { return *_formatter; }
    WriterFormatterEnv* formatterEnv() const;
    RichPatternTextController& contentPatterns() { return *_patterns; }
    MyUndoHistoryController& undoHistory() { return *_undo; }
    TagSelectorController& tagSelector() { return *_tagSelector; }
    TypingTimeTracker& tracker() { return *_tracker; }
    QTimer* contentSaveTimer() const;
    QTimer* titleSaveTimer() const;
    QTimer* stayTimer() const { return _stayTimer; }

    // ---- Opening and changes -----------------------------------------------------------------
    struct InitOptions {
        bool isChangeBook = false;
        std::optional<qint64> locationFuBiId;
        bool needUpdateFuBi = true;
        std::optional<qint64> newChapterId;
    };
    void initData(const InitOptions& options);
    // Stored text as a field shows it: Windows line ends and NUL characters (which end a string
    // for some readers and cannot be typed) are cleaned.
    static QString cleanStoredContent(QString text);
    void changeChapter(qint64 id, bool needSave = true);
    // The content field changed (typing, undo, a loaded text from sync).
    void onValueChanged(bool fromSync = false);
    void setText(const QString& text, bool fromSync = false, const std::optional<WriteChapterBox>& newChapter = {},
                 std::optional<int> offset = {});
    // The title field changed (typing, or a rename by the chapter tree).
    void onTitleChanged(const QString& title);

    // ---- OpenChapterEditor ---------------------------------------------------------------------
    void removeTag(qint64 chapterId, bool needSave = true) override;
    bool setTextById(const QString& text, qint64 chapterId, bool fromSync, const WriteChapterBox& newChapter) override;
    void showHintDialogIfNeeded() override;
    // Also the panes' save that the chapter tree asks for before it reads or writes chapters.
    platform::Status flushPendingSaves() override;

    // ---- OpenChapterPanes (edit_chapter_controller_panes.cpp) ------------------------------------
    qint64 chapterIdIn(Pane pane) const override;
    void letGo(qint64 chapterId) override;
    // PlanningEditor, and the outline list's next and previous (edit_chapter_controller_outline.cpp).
    void showNoChapter() override;
    void openNeighbourGang(bool next);
    // Rows just stored by someone else (the store's change notices while the editor runs): every
    // pane copy of one of them takes its name, sortIndex, version, updateTime, bookId, juanId and pid
    // and keeps its own text; the main editor's title field and the chapter tags show the new
    // names.
    void takeStoredFields(const QList<WriteChapterBox>& stored);
    // A change notice of the store: the copies take the stored fields; a floating chapter moved
    // to the recycle bin is saved there and its window closes, one deleted for good closes
    // without a save. The editor's own saves are not taken back.
    void onChaptersStored(const ChapterChanges& changes);

    // ---- Floating chapter window (edit_chapter_controller_floating.cpp) --------------------------
    static inline const QString kFloatingScaleKey = QStringLiteral("scale_floating");
    static inline const QString kFloatingXKey = QStringLiteral("sp_key_of_floating_drag_x_pc");
    static inline const QString kFloatingYKey = QStringLiteral("sp_key_of_floating_drag_y_pc");
    static double zoomedIn(double scale);
    static double zoomedOut(double scale);
    // Opens a chapter in the floating window. The main editor's chapter is first given up by the
    // main editor (saved; its tag stays). With needSaveToBook the book remembers the window.
    void onFloating(qint64 chapterId, bool needSaveToBook = true);
    // The loading step: unpins the chapter, reads it (a missing or trashed chapter opens nothing
    // and writes nothing) and makes it the floating chapter; false when nothing opened.
    bool initDataFloating(qint64 chapterId, bool needSaveToBook);
    // Saves the floating chapter, then makes the book forget it and closes the window. The window
    // stays open when the store refused the typing.
    void closeFloating();
    // Replaces the window's text from outside (sync, a history restore); `record` carries the
    // new name, version, times, volume, book, hint and caret. Not fromSync: marked and saved later.
    void setFloatingText(const QString& text, bool fromSync, const std::optional<WriteChapterBox>& record);
    // Each change of the window's text.
    void onValueChangedFloating();
    // The window's field took the focus.
    void onFloatingFocused();
    // The zoom buttons: stored and rebuilt.
    void zoomFloating(bool in);
    // The stored position of the window (the x or y key); none when absent or no number.
    static std::optional<double> storedFloatingPosition(const QString& key);
    // The floating view's reports; the position is stored once, when a drag ends.
    void onFloatingPositionChanged(const RvFloatingPosition& position);
    RvFloatingViewDragDelegate& floatingDrag() { return _floatingDrag; }
    QTimer* floatingSaveTimer() const;

    // ---- Pinned panes (edit_chapter_controller_pinned.cpp) ----------------------------------------
    // Pins a chapter in that side bar: it leaves the main editor (saved first), the floating window
    // or the other side, then the side shows it and the book remembers it.
    void onStickLeft(qint64 chapterId) { onStick(PinSide::Left, chapterId); }
    void onStickRight(qint64 chapterId) { onStick(PinSide::Right, chapterId); }
    void onStick(PinSide side, qint64 chapterId);
    // Sets the side's pinned chapter (none: unpins it); with needSaveToBook the current book stores
    // it as its lastFixLeftId or lastFixRightId.
    void startFixSizeBar(PinSide side, std::optional<qint64> chapterId, bool needSaveToBook = true);
    // Unpins the side: its pane saves with a history entry and lets the chapter go; with
    // needSaveToBook the book forgets the side's chapter. False, with the side still pinned and
    // the pane keeping its text, when the store refused the pane's typing.
    bool cancelFixSizeBar(PinSide side, bool needSaveToBook = true);
    void cancelFixLeftSizeBar(bool needSaveToBook = true) { cancelFixSizeBar(PinSide::Left, needSaveToBook); }
    void cancelFixRightSizeBar(bool needSaveToBook = true) { cancelFixSizeBar(PinSide::Right, needSaveToBook); }
    // The side's pinned chapter id, none when the side pins nothing.
    std::optional<qint64> pinnedId(PinSide side) const { return side == PinSide::Left ? state.fixLeftId : state.fixRightId; }
    EditChapterPinnedPane* pinnedPane(PinSide side) const { return side == PinSide::Left ? _fixLeft : _fixRight; }
    // A pane's typing waits for its save (shown by the save indicator with the editor's own).
    void setPinnedDirty(PinSide side, bool dirty);
    // After the left side pinned a chapter its "预览" tab comes to the front (the side-tab host's
    // jump; false when the host is gone).
    std::function<bool()> jumpPreview;

    // ---- Saves, counts and timers ------------------------------------------------------------
    struct SaveOptions {
        bool needAddHistory = false;
        bool needCountTodayQty = true;
        bool showHint = false;
        // The main chapter as already stored on the store's own thread (a long chapter left by
        // the automatic split): the save takes it as written instead of writing its text again.
        std::optional<WriteChapterBox> mainStoredAside;
    };
    // The debounced save and Ctrl+S: skipped while the content field is composing.
    void saveIfNeeded(const SaveOptions& options);
    void saveIfNeeded() { saveIfNeeded(SaveOptions{}); }
    // Every way of leaving or switching: the composition is committed first, every pending delay
    // is stopped, and the work is saved.
    void flushAndSave(const SaveOptions& options);
    void addToHistoryIfNeeded(bool forceAdd = false);
    void updateTextQty(qint64 charCount, qint64 textCount);
    void countBookOrTodayQty(bool forceFromDb = false);
    // The automatic claim of the daily tasks, at the end of the recount after a save.
    void claimDailyTasks();
    // Today's counts of the typing in any of the editor's fields (the formatter collects them),
    // written by whichever save comes first, inside its transaction; once that transaction is
    // committed the saver calls pendingDayRecordStored, so a refused save keeps them.
    platform::Status writePendingDayRecord() const;
    void pendingDayRecordStored();
    void updateFirstAndLastTypingTime();
    void startTimer();
    void stopTimer();
    void saveActiveAndIdleDuration();
    // The back action; false when the editor refuses to be left.
    bool onBackPress();
    // The window lost or regained the focus.
    void onAppInactive();
    void onAppResumed();
    // The route was closed by the system or the window is closing.
    void onRouteClosing();
    // The live counts of the content field.
    qint64 liveCharCount() const { return _liveChars; }
    qint64 liveTextCount() const { return _liveWords; }

    // ---- Books and tags ------------------------------------------------------------------------
    void addTagsIfNeeded(const WriteChapterBox& chapter);
    void setTagNameByChapterId(qint64 id, const QString& name);
    // False when the editor stays on the book it shows (the other book cannot be read, or the
    // chapters open now could not be saved; the author was told).
    bool changeToBook(qint64 bookId);
    void closeBook(qint64 bookId);
    // The book picker's answer; the page opens the picker and hands the chosen id here.
    void chooseBook(qint64 bookId) { changeToBook(bookId); }

    // ---- Format and theme ----------------------------------------------------------------------
    void initFormat(bool needCal = false) override;
    void initTheme(bool isFirst = false) override;
    void updateInfoFontSize(bool rebuild) override;
    void updateRuntimeDataVisible(bool needUpdate = true) override;
    void updateIndicatorVisible() override;
    void initOther() override;
    // The settings panels' size past which Enter starts the next chapter.
    void setAutoChapterQty(qint64 qty) override { state.autoChapterQty = qty; }
    void initToolData();
    void updateReplaceRules();
    void reloadReplaceRules() override; // edit_chapter_controller_word_lists.cpp, with reloadPhrases
    void reloadPhrases() override;

    // ---- Highlights ------------------------------------------------------------------------------
    void updateBiaoJi(bool needUpdate = false) override;
    void updateCardHighlight() override { updateBiaoJi(true); }
    // The highlight rules as they are built from the store and the preferences.
    QList<PatternStyle> buildHighlightRules() const;

    // ---- Marks, caret placement and measuring --------------------------------------------------
    // Collapses the selection to its start, then opens the new-mark dialog with `text`.
    void addBiaoJi(const QString& text);
    void editBiaoJi(const FuBiBox& mark) override;
    void deleteBiaoJi(const FuBiBox& mark);
    void editCard(const CardBox& card) override;
    // Opens the mark's chapter when another one is open and puts the caret on the mark's text.
    void locationFuBi(const FuBiBox& mark) override;
    // Selects start … end (end defaults to start; both clamped to the text), focuses the content
    // and scrolls the selection into the middle of the view on the next turn.
    void setCursorSelection(int start, std::optional<int> end = std::nullopt);
    void scrollToSelection();
    // Measures the laid-out text: the attention lines and the boxes under the search matches
    // (state.searchMatches → state.wordRects); with `scroll`, jumps to the current match's box.
    // Then the page rebuilds, or, without `rebuild` (what follows a key), only the boxes and the
    // match count are shown anew (matchBoxesMeasured).
    void calculateData(bool scroll = true, bool rebuild = true);
    // The view moved: the match boxes are measured again once it shows text beyond those measured.
    void followViewForMatchBoxes();
    // The story-planning dialogs and tabs, once they are there. Each mark dialog calls its last
    // argument after it stored its change; a stored card is told by CardSavedNotice.
    struct StoryPlanning {
        std::function<void(const QString& text, qint64 bookId, qint64 chapterId, std::function<void()> stored)>
            addBiaoJiDialog;
        std::function<void(const FuBiBox& mark, std::function<void()> saved, std::function<void()> deleteMark)>
            editBiaoJiDialog;
        std::function<void(const CardBox& card)> editCardDialog;
        // The marks tab reloads its rows.
        std::function<void()> refreshMarks;
    };
    StoryPlanning storyPlanning;
    // Fills storyPlanning with the card and mark dialogs and tabs (…_planning.cpp).
    void installStoryPlanning();

    // ---- Short phrases (edit_chapter_controller_phrases.cpp) -------------------------------------
    static inline const QString kPhraseEmpty = QStringLiteral("短语内容不能为空");
    // The dialogs that add a phrase to the list in use, edit one or ask before deleting one.
    void addFastWord();
    void editFastWord(const FastEditWordsBox& phrase);
    void editFastWordOfBook(const FastEditWordsBoxOfBook& phrase);
    void deleteFastWord(const FastEditWordsBox& phrase);
    void deleteFastWordOfBook(const FastEditWordsBoxOfBook& phrase);
    // The phrase bar's click, right click and long press on the phrase at `index` of the list in use.
    void tapPhrase(int index);
    void editPhrase(int index);
    void deletePhrase(int index);
    // Inserts `text` at the caret (in front of a selection, which stays) with the caret
    // `wordOffset` into it (clamped to it), else after it. The content field counts it as typed
    // text, as it counts every change that is not a key it formatted itself.
    void insertText(const QString& text, std::optional<int> wordOffset = std::nullopt);
    // Reloads both lists and the book's switch, then rebuilds.
    void updateWords();
    // Stores the open book's switch between its own list and the global one, then rebuilds.
    void setWordBookEnable(bool enabled) override;
    bool isWordBookEnable() const override { return state.isWordBookEnable; }

    // ---- Shortcuts (edit_chapter_controller_shortcuts.cpp) ----------------------------------------
    static inline const QString kShortcutTitle = QStringLiteral("快捷键说明");
    static inline const QString kNothingToUndo = QStringLiteral("已无可撤回内容");
    static inline const QString kNothingToRedo = QStringLiteral("已无可重做内容");
    // The help dialog's lines.
    static QString shortCutText();
    // The service the editor's hot keys go to (the page gives the window's), and the page's side
    // bars.
    platform::desktop::HotKeyService* hotKeys = nullptr;
    std::function<void()> toggleLeftSideBar;
    std::function<void()> toggleRightSideBar;
    // Sets both side bars to the online background picture's width ratios and stores them; with
    // `onlyWhileBothOpen`, only while neither bar is collapsed.
    std::function<void(std::pair<double, double> ratios, bool onlyWhileBothOpen)> applySideBarRatios;
    // The twenty-two hot keys, each acting when its combination is released: registered at the
    // end of onInit, unregistered in onClose.
    void registerShortcuts();
    void unregisterShortcuts();
    void shortCutDesc();
    void onAddChapter();
    void onAddJuan();
    void onAddGang();
    void openNextChapter();
    void openLastChapter();
    void oneKeySync();
    // 0 … 8: insert that phrase of the list in use; 9: add a phrase; 10, 11: the left and right side bar.
    static constexpr int kOptionAddPhrase = 9;
    static constexpr int kOptionToggleLeft = 10;
    static constexpr int kOptionToggleRight = 11;
    void onOptionNumberTap(int index);
    void undo();
    void redo();
    // Deletes from the caret back to just after the previous punctuation mark, symbol or line break.
    void deleteToBiaoDian();

    // ---- In-chapter search and replace (edit_chapter_controller_search.cpp) ----------------------
    static inline const QString kNothingToFind = QStringLiteral("请先输入查找的内容");
    // The search field's text, once the author stopped typing it: searched, and the current match
    // scrolled to.
    void searchFor(const QString& text);
    // The matches of the search text in the whole chapter (while the search field is empty, those
    // of the standing sensitive-word check), then their boxes; with `scroll` the current match is
    // scrolled to. Without either, only a scrolling call empties the matches.
    void onSearchText(bool scroll = true);
    // The next and the previous match, wrapping round; scrolled to.
    void nextSearchWord();
    void lastSearchWord();
    void replaceCurrent(const QString& replacement);
    void replaceAll(const QString& replacement);
    void cancelSearch();

    // ---- Neighbours the page or later parts provide --------------------------------------------
    // The route closes (the page pops itself).
    std::function<void()> closeRoute;
    // The chapter tree while a tree page holds one (the page gives the registry's): it takes the
    // counts of each save, gives the book's totals and the neighbours, reloads and runs its add
    // flows. Without it the editor sums the book from the store and runs its own add flows.
    EditorChapterTree::Lookup chapterTree;
    // Run when a book or a chapter is switched (features that follow the open book).
    std::function<void()> onWorkSwitched;
    // The application's night mode (the theme's flag unless given).
    std::function<bool()> isNightMode;

    // ---- Toolbar and its actions (edit_chapter_controller_toolbar*.cpp) -----------------------
    // What a toolbar button runs: the primary and the secondary (right) click of the action `id`.
    void runToolbarAction(const QString& id);
    void runToolbarSecondaryAction(const QString& id);
    // The customisation dialog's changes: each applies to the state, is stored, and rebuilds.
    void setActionMenus(const QStringList& ids);
    void setMenuShowText(bool on);
    void setMenuReverse(bool on);
    void resetActionMenus();
    void showCustomActionMenuDialog();

    void readChapter();
    void moveToTrash();
    void toggleAttentionMode();
    void goRelationMap();
    // Saves, then opens the chapter's history page; a version picked there is restored.
    void goHistory();
    void justRestoreHistory(qint64 historyId);
    void oneKeyCopy();
    // The text one-key copy puts on the clipboard.
    static QString oneKeyCopyText(const QString& title, const QString& content, bool withTitle, bool withIndent,
                                  bool withEmptyLines);
    void findAndReplace();
    void showFullBookSearch();
    void oneKeyReformat();
    void showOrHideTools();
    void toggleFullScreen();
    void goNameHelper();
    void goWebHelper();

    // The whole-book search dialog's writes. Each new text follows one rule: a chapter open in an
    // editor pane takes it there (the pane's own save stores it) and only the record's content
    // changes; any other chapter is stored with its new counts.
    platform::Status replaceOneMatch(WriteChapterBox& record, int start, int end, const QString& replacement);
    // Plain text, not a pattern. One transaction: when it fails no chapter changes.
    platform::Status replaceInBook(QList<WriteChapterBox>& records, const QString& find, const QString& replacement);
    platform::Status replaceInChapter(WriteChapterBox& record, const QString& find, const QString& replacement);
    platform::Status setChapterText(WriteChapterBox& record, const QString& text);

    // The screens of other parts of the program that the toolbar opens; while one is absent its
    // action opens nothing.
    struct FullBookSearchCallbacks {
        std::function<void(qint64 chapterId)> openChapter;
        std::function<void(WriteChapterBox&, int start, int end, const QString& replacement)> replaceOne;
        std::function<void(QList<WriteChapterBox>&, const QString& find, const QString& replacement)> replaceInBook;
        std::function<void(WriteChapterBox&, const QString& find, const QString& replacement)> replaceInChapter;
        std::function<void(WriteChapterBox&, const QString& text)> setText;
    };
    struct ToolbarScreens {
        // The paged reading preview of the chapter's stored text; `locate(start, end)` selects a
        // page's range in the editor.
        std::function<void(const QString& content, const QString& name, std::function<void(int, int)> locate)>
            readingPreview;
        std::function<void(qint64 bookId, const FullBookSearchCallbacks&)> fullBookSearch;
        std::function<void()> nameHelperDialog;
        // The side-bar customisation dialog; the page gives it.
        std::function<void()> customSide;
    };
    ToolbarScreens toolbarScreens;

    // ---- Side bars -----------------------------------------------------------------------------
    // Installs (on) or removes this editor as the reading preview's (…_reading.cpp).
    void linkReadPreview(bool on);
    // The handle on the left side bar (bound by the left host while it lives).
    SideTabController sideTabs;
    // Opens the side-bar customisation (the toolbar entry "customSideTab" and the side bars'
    // "自定义边栏"); nothing while the page gave no dialog.
    void customSide();
    // The side bars' stored lists changed: a new stamp, and the page rebuilds its side bars.
    void updateCustomSideTab();
    FullBookSearchCallbacks fullBookSearchCallbacks();

    // ---- Automatic chapter split (edit_chapter_controller_split.cpp) ------------------------------
    static inline const QString kAutoSplitFailed = QStringLiteral("自动分章失败：新章节未能保存，请重试");
    static inline const QString kAutoSplitNoPlace = QStringLiteral("自动分章失败：本章已不在目录中");
    // Asked by the content field's formatter on each Enter while the split is switched on. True
    // when this Enter starts the next chapter instead of a new paragraph: the field has the focus,
    // an open chapter (not an outline item) has grown past state.autoChapterQty (not 0), it stands
    // at an end of its volume as a tree of its book tells, and the caret is at the end of the text
    // or of the text without its trailing white space. The toast is shown and the next chapter
    // follows after this frame.
    bool autoSpitChapter();
    // Stores the open chapter, places the next one right below it (named from the title field's
    // number) and opens it; without an open chapter, the new-chapter flow. A changed chapter of
    // at least kAsideSaveChars characters is written on the store's own thread while the loading
    // overlay shows, and the next chapter follows once it is stored.
    void autoAddChapter();
    // From this length a chapter's split save and its minute's snapshot are written aside.
    static constexpr int kAsideSaveChars = 1000000;

    // ---- Dark room (dark_room/edit_chapter_controller_dark_room.cpp) ------------------------------
    // The room's steps wait this long: opening after "开始", closing after the target is reached or
    // the food was taken.
    static constexpr int kBlackHouseDelayMs = 300;
    static inline const QString kBlackHouseLocked = QStringLiteral("小黑屋锁定中，请完成设定目标后自动解锁，加油！");
    // The process-wide flag: the room holds the window.
    bool isBlackHouse() const;
    // The start dialog; its "开始" goes to startBlackHouse.
    void showStartBlackHouseDialog();
    // Validates the chosen mode and the typed target: the refusing toast and false, or the state
    // takes the room, the room opens kBlackHouseDelayMs later, and true.
    bool startBlackHouse(const QString& radioValue, const QString& typedTarget);
    void openBlackHouse();
    // Trigger 0 after a save, 1 at a tick of the one-second timer, 2 at an active-time report.
    void judgeNeedCloseBlackHouse(int trigger);
    void closeBlackHouse(bool byHand = false);
    // The paid escape (the toolbar entry while the room holds). With an app-lock code set, a
    // refused or failed food escape offers the free one by the code.
    void closeBlackHouseByHand();
    // The escape by the app-lock code, offline and free: its verification dialog (wrong codes
    // wait as at the lock); false when no code is set.
    bool escapeBlackHouseByLockCode();
    // Asks the server for the Tarro food; an answer with data replaces the cached amount.
    void getTarroLevel(bool showLoading = false);
    // The room as the state holds it, and its progress ("12 / 30"), percent and completion.
    DarkRoomTarget blackHouseRoom() const;
    QString blackHouseProgress() const;
    bool isCompleteBlackHouseTarget() const;
    // The single-shot delays before the room opens and before it closes.
    QTimer* blackHouseOpenTimer() const;
    QTimer* blackHouseCloseTimer() const;
    // The application went inactive: while the room holds, its window comes back to the front.
    void holdBlackHouseWindow();
    // The session ends (a log-out or shut-down) while the room holds: the work is stored first.
    void onSessionEnding();
    // The editor closes: a room still holding lets the window go and ends.
    void releaseBlackHouseOnClose();

private:
    struct BlackHouseParts;
    BlackHouseParts& blackHouse() const;
    void updateBlackHousePercent();
    // Made at first use; shared so that this header needs no complete type to destroy it.
    mutable std::shared_ptr<BlackHouseParts> _blackHouse;

public:
    // ---- Sensitive-word check (edit_chapter_controller_min_gan.cpp) -------------------------------
    static inline const QString kMinGanLocal = QStringLiteral("本地敏感词检测");
    static inline const QString kMinGanCloud = QStringLiteral("云端敏感词检测");
    static inline const QString kNoLocalMinGan = QStringLiteral("暂无本地敏感词，请先添加～");
    static inline const QString kNoMinGanWord = QStringLiteral("请先添加敏感词～");
    static inline const QString kNoMinGanFound = QStringLiteral("恭喜您，未发现敏感词～");
    // The toolbar entry: the choice of the local or the cloud list.
    void checkMinGanWord();
    // The enabled words of the author's list (none: the toast and the list's page).
    void checkMinGanCiFromLocal();
    // The server's list.
    void checkMinGanCiFromCloud();
    void checkMinGanCi(const QList<WriteMinGanWordBox>& words);
    void checkMinGanCi(const QList<MinGanWordWriterEntity>& words);
    // The check on the words themselves, in list order; none stands for a word that could not be
    // read, which is skipped. Marks every match, leaves the pattern standing and tells the count.
    void checkMinGanWords(const QList<std::optional<QString>>& words);
    // While the check's pattern stands and no search text is typed, the marks follow the content:
    // after an edit of the field only its stretch is scanned again, after a new text all of it.
    // False when no pattern stands or a search text is typed (the matches are left alone).
    bool followMinGanEdit(int pos, int removed, int added);
    bool followMinGanText();

    // ---- Typing effects, auto-scroll and privacy blur (edit_chapter_controller_effects.cpp) -----
    static constexpr int kAutoScrollMs = 150;
    // Pixels between the caret's top and the point a burst starts from.
    static constexpr double kBurstAboveCaret = 10;
    // A key pressed while the content field has the focus and the editor is in front: its typing
    // sound, then a burst at the caret on Space and Enter while the burst switch is on.
    void playAudioWindows(const QString& keyLabel);
    // A burst of particles over the whole window, rising from just above the caret; it stops the
    // one still running. Nothing while the content field has no focus or no caret box.
    void playLiHua();
    bool isValueFocused() const;
    // After the next frame, scrolls down (never up) so that the caret stays above the lowest
    // autoScrollPercent of the view.
    void autoScroll();
    bool canScroll() const;
    // The privacy blur goes up when the privacy preference is on; closeSafeMode takes it down.
    void openSafeMode();
    void closeSafeMode();
    // The overlay the bursts are drawn on (null before the first burst).
    ParticleBurstOverlay* burstOverlay() const { return _burst; }
    bool isAutoScrolling() const;
    // The typing sounds now playing.
    AudioPlayerUtil& audio() const { return *_audio; }

private:
    void subscribeKeyVoice();
    void stopEffects();
    void animateScrollTo(double target);

    QPointer<ParticleBurstOverlay> _burst;
    AudioPlayerUtil* _audio;
    class FieldScrollLift* _scrollLift = nullptr;
    BusSubscription _keyVoice;

Q_SIGNALS:
    // calculateData measured without a rebuild: the boxes, attention lines and match count changed.
    void matchBoxesMeasured();
    // findAndReplace and showOrHideTools changed the search bar's or the phrase bar's state
    // (state.isSearching, isReplaceShown, toolsEnable); `focusReplace` says which search field
    // takes the focus.
    void searchBarRequested(bool focusReplace);
    void phraseBarToggled(bool shown);
    void focusContentRequested();
    // The mark bubble: the caret rests in a mark; the page shows `text` in a bubble pointing at
    // `anchor` (global: 10 px above the middle of the caret's top) and calls editBiaoJi(mark) when
    // the bubble is tapped.
    void markBubbleRequested(QPoint anchor, const QString& text, const FuBiBox& mark);
    // A scroll, a selection or a composition closes the bubble.
    void closeBubbleRequested();
    // The floating chapter was saved and let go; the floating window closes.
    void floatingClosed();
    // A chapter was opened in the floating window.
    void floatingOpened();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    friend class EditChapterFormatterEnv;
    void onFieldTextChanged(int pos, const QString& removed, const QString& added);
    void onCaretChanged();
    void onRegionTap(int middle, std::optional<qint64> fuBiId);
    // No chapter in the main editor; the tag of missingId closes.
    void emptyMainEditor(qint64 missingId, bool saveFirst);
    void loadIntoField(const WriteChapterBox& chapter);
    void recountLive();
    // Both phrase lists and the book's switch, without a rebuild.
    void loadPhrases();
    // Calls `act` with the phrase at `index` of the list in use (the book's or the global one);
    // nothing when there is none.
    template <class Act>
    void withPhraseAt(int index, Act act)
    {
        if (index < 0)
            return;
        if (state.isWordBookEnable) {
            if (index < state.bookPhrases.size())
                act(state.bookPhrases[index]);
        } else if (index < state.phrases.size()) {
            act(state.phrases[index]);
        }
    }
    // Saves what is dirty; false when the store refused (the work stays dirty, the user is told).
    bool save(const SaveOptions& options);
    // The main chapter's record as a save writes it: the fields' title, text, caret and scroll
    // and the live counts over the open record.
    platform::Result<WriteChapterBox> mainRecordToSave() const;
    void commitCompositions();
    // What every flush does before it saves: the composition committed, every delay stopped,
    // the pinned panes' pending saves written.
    void stopPendingSaves();
    // The split's save of a long chapter on the store's own thread; false when the usual save is
    // for this chapter (short, unchanged, or gone). `then` runs after the save that follows it.
    bool saveLongChapterAside(std::function<void()> then);
    // Places the next chapter below the open one, stored, and opens it.
    void placeNextChapter();
    // The back action's leaving step; false (and the editor stays) when the store refused the work.
    bool leaveEditor();
    // Saves before the main editor (and, with floatingToo, the floating window) lets its chapter
    // go; false, keeping the chapter open and unsaved, when the store refused the typing.
    bool savedBeforeSwitch(bool floatingToo, const SaveOptions& options);
    bool savedBeforeSwitch(bool floatingToo) { return savedBeforeSwitch(floatingToo, SaveOptions{}); }
    platform::Status historyStep(bool forceAdd);
    // The history snapshot of the field's text, decided but not written: none when the last one
    // is less than a minute old (unless forced). It counts as taken from now. historyStep writes
    // it here; a chapter of megabytes has it written aside.
    platform::Result<WriteChapterHistoryDao::Writes> plannedSnapshot(bool forceAdd);
    // Writes today's pending counts on their own (a flush with no chapter to save).
    void storePendingDayRecord();
    void afterNextFrame(std::function<void()> work);
    void closeChapterDeletedForGood();
    void undoOrRedo(bool redo);
    void openNeighbourChapter(bool next);
    void toast(const QString& text) const;
    // A store or preference write whose failure leaves the editor working: the failure is logged
    // with what was being written.
    static void warnIfFailed(const platform::Status& status, const char* what);
    bool needChapter();
    ChapterExportFlow& exportFlow();
    // Stores what is pending, then moves the chapter to the recycle bin (the confirmed step).
    void moveChapterToTrash(qint64 id);
    bool isOpenInPane(qint64 chapterId) const;
    // The book's remembered pinned chapters, pinned again when the book opens (none opened for a
    // chapter that is gone, in another book or the one the main editor opens).
    void restorePinnedPanes(qint64 openedId);
    // Stores the side's chapter (none: forgets it) in the current book.
    void storePinnedInBook(PinSide side, std::optional<qint64> chapterId);
    // Every pinned pane's unsaved text is stored.
    bool pinnedPanesSaved() const { return !state.isFixLeftDirty() && !state.isFixRightDirty(); }
    // The chapter tree now, or null.
    EditorChapterTree* tree() const { return chapterTree ? chapterTree() : nullptr; }
    // The chapter's stored content (empty when absent or unreadable).
    QString storedContent() const;

    // ---- In-chapter search and replace (edit_chapter_controller_search.cpp) ----------------------
    // The search text's finder while the bar searches with a text, else none (the sensitive-word
    // check's marks follow the content by themselves).
    const TextMatcher* activeMatcher();
    // Moves the matches with an edit of the content, searching only the changed stretch again.
    void followSearchEdit(int pos, int removed, int added);
    // The boxes under the matches are measured on the next turn, once the field's layout has taken
    // the edit (the field reports it first); several edits in one turn are measured once.
    void measureMatchBoxesSoon();
    bool _matchBoxesMeasureQueued = false;
    void replaceInField(const TextReplacements& replacements);
    void keepMatchIndexInRange();
    LiteralFinder _finder;
    // A replacement is being written: the author's change, not typing.
    bool _replacing = false;
    // The text stretch whose matches have boxes (none: every match has one), and whether they are
    // being measured (a jump to the current match moves the view meanwhile).
    std::optional<std::pair<int, int>> _boxedText;
    bool _measuringBoxes = false;
    bool _viewCheckQueued = false;
    // How far above and below the view match boxes are measured, in pixels.
    double boxMargin() const;
    // The boxes are measured after a key: only the view and a few lines around it.
    bool _measuringAfterKey = false;

    AppContext& _app;
    AppDataAccessContext& _editorContext;
    QVariantMap _routeArgs;
    EditChapterField* _field = nullptr;
    EditChapterField* _floatingField = nullptr;
    // The floated chapter's text waits in its record for the window's field.
    bool _floatingTextPending = false;
    SaveDelay* _floatingSave;
    RvFloatingViewDragDelegate _floatingDrag;
    bool _floatingDragging = false;
    // The editor's own save runs: the store's notices of it are not taken back.
    bool _savingOwn = false;
    QMetaObject::Connection _storeChanges;
    // Floating window steps (edit_chapter_controller_floating.cpp).
    bool unpinForFloating(qint64 chapterId);
    // Closes the window without a save (its chapter was deleted for good).
    void dropFloating();
    void forgetFloating();
    // With the book: reopens the window the book remembers, unless it is pinned, in the main
    // editor, gone, trashed or in another book.
    void restoreFloating();
    EditChapterPinnedPane* _fixLeft = nullptr;
    EditChapterPinnedPane* _fixRight = nullptr;
    std::unique_ptr<EditChapterFormatterEnv> _env;
    std::unique_ptr<VnWriterFormatter> _formatter;
    RichPatternTextController* _patterns;
    MyUndoHistoryController* _undo;
    TagSelectorController* _tagSelector;
    TypingTimeTracker* _tracker;
    // The tracker's active and idle totals already added to today's record.
    qint64 _activeStored = 0;
    qint64 _idleStored = 0;
    // The token of the daily tasks' automatic claims, cancelled when the editor closes: the server
    // pipeline does not cancel a controller's token group on its own.
    platform::http::CancelTokenPtr _dailyTaskToken;
    QTimer* _stayTimer;
    SaveDelay* _contentSave;
    SaveDelay* _titleSave;
    QTimer* _attentionTimer;
    qint64 _liveChars = 0;
    qint64 _liveWords = 0;
    bool _hintDialogOpen = false;
    ChapterExportFlow* _exportFlow = nullptr;
    // The sensitive-word check's words, built once per check; none while no pattern stands.
    bool minGanStands() const;
    // The pattern's matches become the marks unless a search text is typed; false then.
    bool showMinGanSpans();
    std::shared_ptr<const SensitiveWordMatcher> _minGan;
    // The pattern's matches in the content, kept while it stands.
    QList<std::pair<int, int>> _minGanSpans;
    QStringList _hotKeyIds;

    // Automatic chapter split: a split is waiting for its frame or for its save aside.
    bool _splitPending = false;
};
