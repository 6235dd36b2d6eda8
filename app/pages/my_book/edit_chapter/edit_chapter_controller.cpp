// The editor controller's life cycle, the opening and switching of chapters, the handling of each
// change of the fields and the hooks that sync and typesetting use.
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/app_data_access_context.h"
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_formatter_env.h"
#include "app/pages/my_book/edit_chapter/field_scroll_lift.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/utils/rich_editor.h"
#include "app/utils/tools_util.h"
#include "app/utils/typing_time_tracker.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/tag_selector.h"
#include "app/widgets/vn_writer_formatter.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QTimer>

namespace edit_chapter_controller {

// The timer comes back stopped, owned by parent; whoever needs it starts it.
QTimer* makeTimer(QObject* parent, int ms, bool singleShot)
{
    auto* timer = new QTimer(parent);
    timer->setInterval(ms);
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace edit_chapter_controller

using namespace edit_chapter_controller;

// Members are initialised in the order of their declaration, not of this list. The formatter is
// built from *_env, so _env has to be declared before _formatter.
EditChapterController::EditChapterController(AppContext& app, AppDataAccessContext& editorContext,
                                             const QVariantMap& routeArgs, QObject* parent)
    : RvPageController(parent),
      state(routeArgs),
      _app(app),
      _editorContext(editorContext),
      _routeArgs(routeArgs),
      _env(std::make_unique<EditChapterFormatterEnv>(*app.writerEnv)),
      _formatter(std::make_unique<VnWriterFormatter>(app.typing, app.settings, *_env)),
      _patterns(new RichPatternTextController(this)),
      _undo(new MyUndoHistoryController(this)),
      _tagSelector(new TagSelectorController(this)),
      _tracker(new TypingTimeTracker(this)),
      _audio(new AudioPlayerUtil(app.settings, app.soundPlayers, this)),
      _stayTimer(makeTimer(this, kStayTickMs, false)),
      _contentSave(new SaveDelay(kSaveDelayMs, this)),
      _titleSave(new SaveDelay(kSaveDelayMs, this)),
      _floatingSave(new SaveDelay(kSaveDelayMs, this)),
      _attentionTimer(makeTimer(this, 80, true))
{
    // The three save delays end in the same saveIfNeeded() but differ in what follows: the content
    // delay updates the page, the title delay refreshes the chapter tree, and the floating delay
    // does nothing more.
    connect(_contentSave->timer(), &QTimer::timeout, this, [this] {
        saveIfNeeded();
        update();
    });
    connect(_floatingSave->timer(), &QTimer::timeout, this, [this] { saveIfNeeded(); });
    connect(_titleSave->timer(), &QTimer::timeout, this, [this] {
        saveIfNeeded();
        if (EditorChapterTree* chapters = tree())
            chapters->onRefresh();
    });
    // onCaretChanged() restarts this single-shot timer, so a quick run of caret moves leads to one
    // calculation, 80 ms after the last. It is skipped while an input method is still composing.
    connect(_attentionTimer, &QTimer::timeout, this, [this] {
        if (!_field || !_field->isComposing())
            calculateData(false);
    });
    _patterns->onRegionTap = [this](int middle, std::optional<qint64> fuBiId, std::optional<qint64>) {
        onRegionTap(middle, fuBiId);
    };
    _patterns->closeBubblePopup = [this] { Q_EMIT closeBubbleRequested(); };
    _env->autoSplit = [this] { return autoSpitChapter(); };
    // The stay time is the number of ticks times kStayTickMs, not a clock reading, so it grows
    // only while this timer runs.
    connect(_stayTimer, &QTimer::timeout, this, [this] {
        state.stayDuration += kStayTickMs;
        state.stayDurationText = Tools::formatDuration(state.stayDuration);
        judgeNeedCloseBlackHouse(1);
        // After the tick's own updates, as its own task.
        QTimer::singleShot(0, this, [this] { addToHistoryIfNeeded(); });
    });
}

EditChapterController::~EditChapterController()
{
    // A controller destroyed without its close must not stay installed for the panels.
    if (_app.settingsEditor == this)
        _app.settingsEditor = nullptr;
    // Cleared only if it still points here: an editor opened later may have installed itself, and
    // must not be unhooked by this one's end.
    if (_app.planningEditor == this)
        _app.planningEditor = nullptr;
    linkReadPreview(false);
    if (_app.wordListsEditor == this)
        _app.wordListsEditor = nullptr;
}

// Turns "a\r\nb" into "a\nb" and drops NUL characters; a lone carriage return stays.
QString EditChapterController::cleanStoredContent(QString text)
{
    // Looked for one character at a time first: that scan is vectorised, while replacing a pair
    // walks a long chapter with a string matcher even when it holds none.
    if (text.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.contains(QChar(u'\0')))
        text.remove(QChar(u'\0'));
    return text;
}

// Passing null detaches. The old field's callbacks capture this controller, so they are taken off
// before the pointer is replaced; otherwise edits in the old field would still be counted for the
// new one.
void EditChapterController::attachContentField(EditChapterField* field)
{
    if (_field) {
        _field->onTextChanged = nullptr;
        _field->onSelectionChanged = nullptr;
        _field->onViewMoved = nullptr;
    }
    // A lift under way must not reach a field that went.
    if (_scrollLift)
        _scrollLift->stop();
    _field = field;
    state.contentText = ContentTextRef(field);
    if (!field)
        return;
    field->onTextChanged = [this](int pos, const QString& removed, const QString& added) {
        onFieldTextChanged(pos, removed, added);
    };
    field->onSelectionChanged = [this] { onCaretChanged(); };
    field->onViewMoved = [this] { followViewForMatchBoxes(); };
}

QTimer* EditChapterController::contentSaveTimer() const { return _contentSave->timer(); }
QTimer* EditChapterController::titleSaveTimer() const { return _titleSave->timer(); }
QTimer* EditChapterController::floatingSaveTimer() const { return _floatingSave->timer(); }

void EditChapterController::attachPinnedPanes(EditChapterPinnedPane* left, EditChapterPinnedPane* right)
{
    _fixLeft = left;
    _fixRight = right;
}

// Null before the start and after the close, so a caller has to check the result each time rather
// than keep it.
WriterFormatterEnv* EditChapterController::formatterEnv() const
{
    return isStarted() && !isClosed() ? _env.get() : nullptr;
}

void EditChapterController::toast(const QString& text) const
{
    RvToast::showNormal(text);
}

// Only logs; the author sees nothing, so a failure they must know of needs toast() instead.
void EditChapterController::warnIfFailed(const platform::Status& status, const char* what)
{
    if (!status.ok())
        qWarning("%s: %s", what, qPrintable(status.error()));
}

// Runs on a later turn of the event loop. With this controller as the timer's context, work still
// waiting is dropped when the controller is destroyed, but not when it is merely closed.
void EditChapterController::afterNextFrame(std::function<void()> work)
{
    QTimer::singleShot(0, this, std::move(work));
}

// ---- Life cycle ----------------------------------------------------------------------------------

void EditChapterController::onInit()
{
    QPointer<EditChapterController> self(this);
    // The lookup goes through a QPointer, so it answers null once this controller is destroyed;
    // onClose() replaces it with an empty one.
    _editorContext.setOpenEditorLookup([self]() -> OpenChapterEditor* { return self.data(); });
    _storeChanges = connect(&ChapterChangeNotifier::instance(), &ChapterChangeNotifier::chaptersChanged, this,
                            &EditChapterController::onChaptersStored);
    _app.settingsEditor = this;
    _app.planningEditor = this;
    linkReadPreview(true);
    installStoryPlanning();
    _app.wordListsEditor = this;
    // Both counts start from zero because the speed below divides them by the active time since
    // this editor opened.
    _app.typing.curTimeCharQty = 0;
    _app.typing.curTimeTextQty = 0;
    // The tracker reports its totals since the editor opened; the state holds the part not yet
    // added to today's record, so that storing it twice (leaving, then closing) adds it once.
    _tracker->onActiveTimeUpdate = [this](qint64 t) {
        // With 60000 ms already stored and a total of 90000 ms, activeDuration is 30000, while the
        // text shows the full 90000.
        state.activeDuration = t - _activeStored;
        state.activeDurationText = Tools::formatDuration(t);
        if (t > 0) {
            // For 50 counted in 120000 ms, perMs times 60000 gives 25 a minute and perMs times
            // 3600000 gives 1500 an hour. The test for t above zero keeps the division valid.
            const qint64 q = state.countType == 1 ? _app.typing.curTimeCharQty() : _app.typing.curTimeTextQty();
            const double perMs = double(q) / double(t);
            state.speedMinuteText = QString::number(qRound64(perMs * 60 * 1000)) + QStringLiteral(" 字/分");
            state.speedHourText = QString::number(qRound64(perMs * 3600 * 1000)) + QStringLiteral(" 字/时");
        }
        judgeNeedCloseBlackHouse(2);
    };
    _tracker->onIdleTimeUpdate = [this](qint64 t) {
        state.idleDuration = t - _idleStored;
        state.idleDurationText = Tools::formatDuration(t);
    };
    state.countType = int(WriteSpUtil::getTextCountShowType());
    const QVariant fuBi = _routeArgs.value(QStringLiteral("locationFuBiId"));
    // With no newChapterId, initData() opens the route's chapter and takes its first-opening
    // branch, which also loads the book, its relations and the panes.
    initData({.isChangeBook = false,
              .locationFuBiId = fuBi.isValid() ? std::optional<qint64>(fuBi.toLongLong()) : std::nullopt,
              .needUpdateFuBi = false,
              .newChapterId = std::nullopt});
    changeToBook(state.currentBookId());
    initToolData();
    updateRuntimeDataVisible(false);
    initFormat();
    updateInfoFontSize(false);
    initTheme(true);
    startTimer();
    registerShortcuts();
    subscribeKeyVoice();
}

void EditChapterController::onReady()
{
    updateReplaceRules();
    // initData() places the caret but does not scroll, so the chapter's stored offset is applied
    // here for the first opening and in changeChapter() for a switch.
    if (_field && state.chapter)
        _field->setScrollY(int(state.chapter->lastScrollY));
    calculateData(true);
}

void EditChapterController::onClose()
{
    // Closing is a way of leaving: the composition and every pending delay end in a save.
    flushAndSave({});
    _app.typing.isEditingGang = false;
    stopTimer();
    saveActiveAndIdleDuration();
    _tracker->stopAll();
    // Stopped only after flushAndSave() has stored what they were waiting for. Left running, a
    // delay could still fire on a controller that is closed but not yet destroyed.
    _contentSave->stop();
    _titleSave->stop();
    _attentionTimer->stop();
    _editorContext.setOpenEditorLookup({});
    // From here on, changes in the store no longer reach onChaptersStored().
    disconnect(_storeChanges);
    _floatingSave->stop();
    if (_app.settingsEditor == this)
        _app.settingsEditor = nullptr;
    if (_app.planningEditor == this)
        _app.planningEditor = nullptr;
    linkReadPreview(false);
    if (_app.wordListsEditor == this)
        _app.wordListsEditor = nullptr;
    unregisterShortcuts();
    releaseBlackHouseOnClose();
    stopEffects();
    _env->setRules({});
    if (_dailyTaskToken)
        _dailyTaskToken->cancel();
    RvPageController::onClose();
}

// ---- Opening -------------------------------------------------------------------------------------

void EditChapterController::initData(const InitOptions& options)
{
    // An explicit new chapter wins over the route's one. An id of 0 means there is no chapter to
    // open, and the editor is left as it is.
    const qint64 id = options.newChapterId.value_or(state.routeChapterId);
    if (id == 0)
        return;
    // The floating window gives its chapter up to the main editor, saved first (before the main
    // editor's record changes, so that each text goes to its own chapter).
    if (state.floatingChapter && options.newChapterId && state.floatingChapter->id == *options.newChapterId) {
        // Passing true makes an unsaved floating text count as a refusal too, in which case the
        // chapter stays in its window and is not opened here.
        if (!savedBeforeSwitch(true))
            return;
        state.floatingChapter.reset();
        attachFloatingField(nullptr);
        Q_EMIT floatingClosed();
    }
    if (!state.chapter || state.chapter->id != id) {
        auto read = WriteChapterDao::getChapterById(id);
        if (!read.ok()) {
            toast(read.error());
            return;
        }
        if (!read.value()) {
            // The row no longer exists: the editor is emptied, after saving the chapter it still
            // holds, and the tab of the missing id goes.
            emptyMainEditor(id, true);
            return;
        }
        // Moved, not copied: the read result would otherwise keep the chapter's text alive while
        // the field loads it.
        state.chapter = std::move(*read.value());
        addTagsIfNeeded(*state.chapter);
    }
    // True for the first opening and for a change of book. A switch within one book skips the
    // reads of relations, book and panes below, which depend on the book and not on the chapter.
    const bool firstOrBookChange = !options.newChapterId || options.isChangeBook;
    if (firstOrBookChange) {
        auto relations = RelationDao::getAllByBookId(state.currentBookId(), QString());
        state.bookRelations = relations.ok() ? relations.value() : QList<RelationBox>{};
    }
    loadIntoField(*state.chapter);
    if (options.needUpdateFuBi)
        updateBiaoJi();
    if (const std::optional<qint64> markId = options.locationFuBiId) {
        afterNextFrame([this, markId] {
            // A mark that is gone is ignored.
            auto mark = FuBiDao::getFuBiById(*markId);
            if (mark.ok() && mark.value())
                locationFuBi(*mark.value());
        });
    }
    // onCaretChanged() scrolls when the caret's start differs from this value, so it is set to the
    // loaded caret and not left at the previous chapter's.
    state.lastCaretStart = _field ? _field->selectionBase() : 0;
    if (firstOrBookChange) {
        // A search under way is carried into the new book only if the opened text contains the
        // term; the matches themselves are looked up in the next turn, by onSearchText().
        if (!state.searchText.isEmpty() && state.contentText().text().contains(state.searchText)) {
            state.isSearching = true;
            state.matchIndex = 0;
        }
        auto book = WriteBookDao::getBookById(state.currentBookId());
        state.book = book.ok() ? book.value() : std::nullopt;
        state.isWordBookEnable = state.book && state.book->isWordEnable;
        restorePinnedPanes(id);
        restoreFloating();
        afterNextFrame([this] {
            if (_field)
                _field->focus();
            Q_EMIT focusContentRequested();
            if (state.isSearching)
                onSearchText(true);
            showHintDialogIfNeeded();
        });
    } else {
        update();
        // While searching, the new chapter starts again at its first match and the content field
        // does not take the focus.
        afterNextFrame([this] {
            if (state.isSearching) {
                state.matchIndex = 0;
                onSearchText(true);
                return;
            }
            if (_field)
                _field->focus();
            showHintDialogIfNeeded();
        });
    }
    countBookOrTodayQty(options.isChangeBook);
    if (onWorkSwitched)
        onWorkSwitched();
}

void EditChapterController::emptyMainEditor(qint64 missingId, bool saveFirst)
{
    // A refused save returns before anything is cleared, so the unsaved text stays in the field.
    // Pass saveFirst as false only when that text may be lost.
    if (state.chapter && saveFirst && !savedBeforeSwitch(false))
        return;
    state.chapter.reset();
    state.selectionQtyText = QString();
    state.chapterQtyText = QString();
    state.chapterQty = 0;
    state.bookRelations.clear();
    state.feeText = QStringLiteral("-");
    state.isDirty = false;
    state.titleText = QString();
    if (_field) {
        _field->setTextWithCaret(QString(), 0);
        // Otherwise an undo could bring the old chapter's text back into an editor that has no
        // chapter to save it to.
        _field->clearUndo();
    }
    recountLive();
    state.isContentEmpty = true;
    state.contentText.refresh();
    followMinGanText();
    removeTag(missingId);
    update();
}

void EditChapterController::loadIntoField(const WriteChapterBox& chapter)
{
    // The field holds the text from now on; the record in memory does not keep a second copy that
    // would have to be detached on the next key.
    const QString text = cleanStoredContent(std::exchange(state.chapter->content, QString()));
    // initData() passes *state.chapter itself, so chapter.content is already empty here, emptied
    // by the exchange above. The other fields are untouched and can still be read.
    _app.typing.isEditingGang = chapter.isGang;
    // Shows the counts stored with the chapter. recountLive() below then counts the loaded text
    // itself, which gives later edits their starting totals.
    updateTextQty(chapter.charCount, chapter.textCount);
    state.isContentEmpty = text.isEmpty();
    state.titleText = chapter.name;
    if (_field)
        _field->setTextWithCaret(text, int(chapter.lastSelection));
    recountLive();
    state.contentText.refresh();
    // Matches of the chapter before must not follow this one's edits.
    onSearchText(false);
}

// The full count, needed whenever the whole text is replaced. Between such calls
// onFieldTextChanged() only adds differences, so a replacement without this call would leave the
// totals wrong until the next one.
void EditChapterController::recountLive()
{
    const QString& text = _field ? _field->text() : QString();
    _liveChars = WriteTextCountUtil::charCount(text);
    _liveWords = WriteTextCountUtil::textCount(text);
}

// Success is judged by the dirty flags after the save: true means the text may be replaced. The
// floating window counts only when floatingToo is set.
bool EditChapterController::savedBeforeSwitch(bool floatingToo, const SaveOptions& options)
{
    flushAndSave(options);
    if (!state.isDirty() && !(floatingToo && state.isFloatingDirty()))
        return true;
    // The store refused the typing (the author was told): the text stays where it is, unsaved,
    // rather than being replaced by another chapter's.
    if (state.chapter)
        addTagsIfNeeded(*state.chapter);
    return false;
}

void EditChapterController::changeChapter(qint64 id, bool needSave)
{
    // With needSave false the main text is neither saved nor checked here, so the caller must have
    // dealt with it.
    if (needSave && !savedBeforeSwitch(false))
        return;
    if (EditorChapterTree* chapters = tree())
        chapters->onRefresh();
    // The chapter leaves its pinned pane for the main editor: the pane saves, and the book forgets
    // it. A refused save keeps it in the pane, and the main editor its own chapter, rather than
    // opening the older stored text beside the pane's.
    for (PinSide side : {PinSide::Right, PinSide::Left})
        if (pinnedId(side) == id && !cancelFixSizeBar(side))
            return;
    // These undo steps belong to the chapter being left; kept, they could put its text into the
    // next one.
    if (_field)
        _field->clearUndo();
    initData({.newChapterId = id});
    if (_field && state.chapter)
        _field->setScrollY(int(state.chapter->lastScrollY));
}

// ---- Changes -------------------------------------------------------------------------------------

void EditChapterController::onFieldTextChanged(int pos, const QString& removed, const QString& added)
{
    // Only the changed stretch is counted: the chapter is never recounted on a key.
    _liveChars += WriteTextCountUtil::charCount(added) - WriteTextCountUtil::charCount(removed);
    // Where the removed stretch counts 2 and the added one 5, the total rises by 3. This relies on
    // both totals being right beforehand.
    _liveWords += WriteTextCountUtil::textCount(added) - WriteTextCountUtil::textCount(removed);
    followSearchEdit(pos, int(removed.size()), int(added.size()));
    onValueChanged(false);
    followMinGanEdit(pos, int(removed.size()), int(added.size()));
    // Reported last, when the state is already marked dirty; the end of this delay runs
    // saveIfNeeded().
    _contentSave->changed();
}

void EditChapterController::onValueChanged(bool fromSync)
{
    state.contentText.refresh();
    state.isContentEmpty = state.contentText().isEmpty();
    // Text that came from sync is no edit of the author's, and marking it dirty would have it
    // saved again as one.
    if (!fromSync)
        state.isDirty = true;
    if (_field) {
        state.canUndo = _field->canUndo();
        state.canRedo = _field->canRedo();
    }
    updateTextQty(_liveChars, _liveWords);
    _app.typing.isPasting = false;
    // The changes of a replace run are not typing, so the tracker is not told of them.
    if (!_replacing)
        _tracker->onTextChanged();
    updateBlackHousePercent();
}

void EditChapterController::onCaretChanged()
{
    if (!_field)
        return;
    // Kept before it is overwritten, to tell at the end whether the caret really moved.
    const int previous = state.lastCaretStart;
    const int start = _field->selectionStart();
    const int end = _field->selectionEnd();
    state.lastCaretStart = start;
    _patterns->handleCursorChange(_field->selectionBase(), _field->selectionExtent(), _field->isComposing());
    if (start == end) {
        state.caretOffset = start;
        state.selectionQtyText = QString();
        if (state.attentionMode)
            _attentionTimer->start();
    } else {
        const QString selected = _field->textMid(start, end - start);
        // A countType of 1 counts with charCount and other values with textCount, the same choice
        // as for the typing speed.
        const qint64 n = state.countType == 1 ? WriteTextCountUtil::charCount(selected)
                                              : WriteTextCountUtil::textCount(selected);
        state.selectionQtyText = QString::number(n) + QStringLiteral("字");
        if (state.attentionMode)
            update();
    }
    // Only a bare caret that changed its place scrolls the view; selecting text, or a report of
    // the same position, leaves it still.
    if (start == end && start != previous)
        autoScroll();
}

void EditChapterController::setText(const QString& text, bool fromSync, const std::optional<WriteChapterBox>& newChapter,
                                    std::optional<int> offset)
{
    if (_field && !_field->hasFocus())
        _field->focus();
    // The caret comes from newChapter if there is one, else from offset, else it stays at the
    // present selection start.
    int caret = _field ? _field->selectionStart() : 0;
    if (newChapter)
        caret = int(newChapter->lastSelection);
    else if (offset)
        caret = *offset;
    if (_field)
        _field->setTextWithCaret(text, caret);
    // Has to come before onValueChanged(), which shows the live totals as they stand.
    recountLive();
    if (state.chapter) {
        // Takes the position the field reports after the load; the requested one serves only when
        // there is no field.
        state.chapter->lastSelection = _field ? _field->selectionStart() : caret;
        if (newChapter) {
            // The content is not copied with the other values: the field holds the text, and the
            // record in memory does without it.
            state.chapter->name = newChapter->name;
            state.chapter->version = newChapter->version;
            state.chapter->updateTime = newChapter->updateTime;
            state.chapter->juanId = newChapter->juanId;
            state.chapter->bookId = newChapter->bookId;
            state.chapter->hintText = newChapter->hintText;
            state.titleText = newChapter->name;
        }
    }
    onValueChanged(fromSync);
    onSearchText(false);
    if (!fromSync)
        _contentSave->changed();
}

void EditChapterController::onTitleChanged(const QString& title)
{
    state.titleText = title;
    state.isDirty = true;
    if (state.chapter) {
        for (const auto& tag : state.chapterTags)
            if (tag->id == state.chapter->id)
                tag->title = title;
        // The tab title exists twice, in state.chapterTags and in the selector, and both have to
        // change together.
        _tagSelector->rename(state.chapter->id, title);
    }
    _titleSave->changed();
}

// ---- What sync and typesetting call --------------------------------------------------------------

bool EditChapterController::setTextById(const QString& text, qint64 chapterId, bool fromSync,
                                        const WriteChapterBox& newChapter)
{
    // The main editor is asked first, then the floating window, then the right and left panes; the
    // first that holds the chapter takes the text. False means none holds it and nothing was
    // changed.
    if (state.chapter && state.chapter->id == chapterId) {
        setText(text, fromSync, newChapter);
        return true;
    }
    if (state.floatingChapter && state.floatingChapter->id == chapterId) {
        setFloatingText(text, fromSync, newChapter);
        return true;
    }
    for (EditChapterPinnedPane* pane : {_fixRight, _fixLeft}) {
        if (pane && pane->chapterId() == chapterId) {
            pane->showText(text, newChapter, fromSync);
            return true;
        }
    }
    return false;
}

void EditChapterController::showHintDialogIfNeeded()
{
    if (!state.chapter || !state.chapter->hintText || state.chapter->hintText->isEmpty() || _hintDialogOpen)
        return;
    // Allows one notice at a time. The flag is lowered in onDismiss, without which no later notice
    // would be shown by this controller.
    _hintDialogOpen = true;
    // Another chapter may be open by the time the dialog closes. The id clears the notice in the
    // right row, and in memory only if that chapter is still the open one.
    const qint64 id = state.chapter->id;
    RvConfirmDialogOptions options;
    options.title = kConflictTitle;
    options.leftBtnText = QStringLiteral("已知晓");
    options.rightBtnText = QStringLiteral("去查看");
    options.msgTextAlign = Qt::AlignLeft;
    QPointer<EditChapterController> self(this);
    options.onDismiss = [self, id] {
        if (!self)
            return;
        self->_hintDialogOpen = false;
        if (self->state.chapter && self->state.chapter->id == id)
            self->state.chapter->hintText = QString();
        // Only the stored row loses its notice: the text in the field is saved by its own save,
        // with a version step.
        auto stored = WriteChapterDao::getChapterById(id);
        if (!stored.ok() || !stored.value()) {
            return;
        }
        // Starts from the row just read and not from state.chapter, whose content has moved into
        // the field: writing that record back could blank the stored text.
        WriteChapterBox row = *stored.value();
        row.hintText = QString();
        if (const auto written = WriteChapterDao::update(&row, false); !written.ok())
            self->toast(kSaveFailed);
    };
    RvDialog::showConfirmDialog(*state.chapter->hintText, [self] {
        if (self)
            self->goHistory();
    }, options);
}
