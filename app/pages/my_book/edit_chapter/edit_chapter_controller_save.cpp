// The editor controller's saves, history snapshots, counts, stay timer, typing time and leaving.
//
// A save writes everything of one moment in one transaction: the main chapter, the book's last
// opened chapter, today's counts of the typing since the last save and its first and last
// writing time, the floating chapter and the history snapshot. When the store refuses, nothing of it is written, the work stays dirty and the user is
// told; the record in memory only takes the new version once the store has it.
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_formatter_env.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/utils/tools_util.h"
#include "app/utils/typing_time_tracker.h"
#include "app/utils/write_count_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QTimer>
#include <cmath>

using platform::Result;
using platform::Status;

namespace edit_chapter_controller_save {

qint64 now() { return ToolsClock::currentTimeMillis(); }

} // namespace edit_chapter_controller_save

using namespace edit_chapter_controller_save;

void EditChapterController::updateTextQty(qint64 charCount, qint64 textCount)
{
    const qint64 n = state.countType == 1 ? charCount : textCount;
    state.chapterQtyText = QString::number(n) + QStringLiteral("字");
    state.chapterQty = n;
    state.progress = state.chapterTargetQty == 0 ? 0 : qRound64(double(n) * 100 / double(state.chapterTargetQty));
    state.feeText = state.feePrice > 0 ? QStringLiteral("¥") + QString::number(double(n) / 1000 * state.feePrice, 'f', 2)
                                       : QStringLiteral("-");
}

void EditChapterController::commitCompositions()
{
    for (EditChapterField* field : {_field, _floatingField})
        if (field && field->isComposing())
            field->commitComposition();
}

void EditChapterController::saveIfNeeded(const SaveOptions& options)
{
    if (!state.chapter && !state.floatingChapter)
        return;
    if (_field && _field->isComposing()) {
        // The composition is not text yet; the save comes back once it is.
        if (state.isDirty())
            _contentSave->retry();
        return;
    }
    save(options);
    judgeNeedCloseBlackHouse(0);
}

void EditChapterController::stopPendingSaves()
{
    commitCompositions();
    _contentSave->stop();
    _titleSave->stop();
    _floatingSave->stop();
    for (EditChapterPinnedPane* pane : {_fixLeft, _fixRight})
        if (pane)
            pane->flushPendingSave();
}

void EditChapterController::flushAndSave(const SaveOptions& options)
{
    stopPendingSaves();
    if (state.chapter || state.floatingChapter)
        save(options);
    else
        storePendingDayRecord();
}

Status EditChapterController::writePendingDayRecord() const
{
    return _env->pendingDayRecord().write();
}

void EditChapterController::pendingDayRecordStored()
{
    _env->pendingDayRecord().clear();
}

void EditChapterController::storePendingDayRecord()
{
    // Counts typed where no save of a chapter follows (every field's save writes them too).
    if (_env->pendingDayRecord().isEmpty())
        return;
    const Status status = dao::inTransaction([this] { return writePendingDayRecord(); });
    if (!status.ok()) {
        // Kept for the next save, which writes them with its chapter.
        warnIfFailed(status, "today's counts");
        return;
    }
    pendingDayRecordStored();
    countBookOrTodayQty();
    claimDailyTasks();
}

Status EditChapterController::flushPendingSaves()
{
    flushAndSave({.needCountTodayQty = false});
    if (state.isDirty() || state.isFloatingDirty() || !pinnedPanesSaved())
        return Status::failure(kSaveFailed);
    return Status::success();
}

Result<WriteChapterHistoryDao::Writes> EditChapterController::plannedSnapshot(bool forceAdd)
{
    if (!forceAdd && now() - state.lastHistoryTime < kHistoryEveryMs)
        return WriteChapterHistoryDao::Writes{};
    state.lastHistoryTime = now();
    if (!state.chapter || !_field || _field->text().isEmpty())
        return WriteChapterHistoryDao::Writes{};
    // The live counts are those of the field's text: a chapter of megabytes is not counted again.
    return WriteChapterHistoryDao::planHistories(
        {{state.chapter->bookId, state.chapter->id, state.titleText(), _field->text(), _field->scrollY(),
          _field->selectionStart(), WriteTextCountUtil::Counts{_liveChars, _liveWords}}});
}

Status EditChapterController::historyStep(bool forceAdd)
{
    LET(writes, plannedSnapshot(forceAdd));
    return WriteChapterHistoryDao::addPlanned(writes);
}

void EditChapterController::addToHistoryIfNeeded(bool forceAdd)
{
    // The minute's snapshot of a chapter of megabytes is written on the store's own thread, so
    // that the author's typing does not stop for it; the rows are decided here, with the text as
    // it stands.
    if (!forceAdd && state.chapter && _field && _field->textLength() >= kAsideSaveChars) {
        auto planned = plannedSnapshot(false);
        if (!planned.ok()) {
            warnIfFailed(Status(platform::Error{planned.error()}), "history snapshot");
            return;
        }
        if (!planned.value().isEmpty())
            WriteChapterHistoryDao::addAside(planned.value(), this, [](platform::Status written) {
                // The next minute takes another one.
                warnIfFailed(written, "history snapshot");
            });
        return;
    }
    warnIfFailed(historyStep(forceAdd), "history snapshot");
}

Result<WriteChapterBox> EditChapterController::mainRecordToSave() const
{
    WriteChapterBox record = *state.chapter;
    record.name = state.titleText();
    if (_field) {
        record.content = _field->text();
    } else {
        // The loaded text lives in the field, not in the state: without a field (a title edited
        // after it went) the stored text is kept, never emptied.
        LET(stored, WriteChapterDao::getChapterById(state.chapter->id));
        if (stored)
            record.content = stored->content;
    }
    record.lastSelection = _field ? _field->selectionStart() : 0;
    record.lastScrollY = _field ? _field->scrollY() : 0;
    record.updateTime = now();
    record.charCount = _liveChars;
    record.textCount = _liveWords;
    return record;
}

bool EditChapterController::save(const SaveOptions& options)
{
    std::optional<WriteChapterBox> savedMain;
    std::optional<WriteChapterBox> savedFloating;
    bool mainGone = false;
    bool floatingGone = false;
    const bool mainDirty = state.isDirty();
    const bool floatingDirty = state.isFloatingDirty();
    const bool wasSavingOwn = std::exchange(_savingOwn, true);
    const Status status = dao::inTransaction([&]() -> Status {
        // Today's counts of the typing since the last save.
        if (const Status step = writePendingDayRecord(); !step.ok())
            return step;
        if (state.chapter) {
            const int scrollY = _field ? _field->scrollY() : 0;
            const int caret = _field ? _field->selectionStart() : 0;
            if (mainDirty) {
                auto existsRead = WriteChapterDao::exist(state.chapter->id);
                if (!existsRead.ok())
                    return platform::Error{existsRead.error()};
                auto& exists = existsRead.value();
                if (!exists) {
                    mainGone = true;
                } else if (options.mainStoredAside) {
                    savedMain = *options.mainStoredAside;
                } else {
                    LET(record, mainRecordToSave());
                    if (const Status step = WriteChapterDao::update(&record); !step.ok())
                        return step;
                    savedMain = std::move(record);
                }
                if (savedMain) {
                    const WriteChapterBox& record = *savedMain;
                    if (!record.isGang) {
                        auto bookRead = WriteBookDao::getBookById(record.bookId);
                        if (!bookRead.ok())
                            return platform::Error{bookRead.error()};
                        auto& book = bookRead.value();
                        if (book && book->lastOpenChapterId != record.id) {
                            book->lastOpenChapterId = record.id;
                            book->updateTime = now();
                            if (const Status step = WriteBookDao::update(&*book); !step.ok())
                                return step;
                        }
                        state.book = book;
                    }
                    if (const Status step = WriteDayRecordDao::updateFirstAndLastWriteTime(now(), now()); !step.ok())
                        return step;
                }
            } else if (const Status step = WriteChapterDao::updatePlaceInText(state.chapter->id, caret, scrollY);
                       !step.ok()) {
                return step;
            }
        }
        if (state.floatingChapter) {
            const int caret = _floatingField ? _floatingField->selectionStart() : int(state.floatingChapter->lastSelection);
            auto floatingExists = floatingDirty && _floatingField ? WriteChapterDao::exist(state.floatingChapter->id)
                                                                 : platform::Result<bool>(true);
            if (!floatingExists.ok())
                return platform::Error{floatingExists.error()};
            if (floatingDirty && _floatingField && !floatingExists.value()) {
                floatingGone = true;
            } else if (floatingDirty && _floatingField) {
                WriteChapterBox record = *state.floatingChapter;
                record.content = _floatingField->text();
                record.lastSelection = caret;
                record.updateTime = now();
                record.charCount = WriteTextCountUtil::charCount(record.content);
                record.textCount = WriteTextCountUtil::textCount(record.content);
                if (const Status step = WriteChapterDao::update(&record); !step.ok())
                    return step;
                if (const Status step = WriteDayRecordDao::updateFirstAndLastWriteTime(now(), now()); !step.ok())
                    return step;
                savedFloating = std::move(record);
            } else if (const Status step
                       = WriteChapterDao::updatePlaceInText(state.floatingChapter->id, caret, std::nullopt);
                       !step.ok()) {
                return step;
            }
        }
        return historyStep(options.needAddHistory);
    });
    _savingOwn = wasSavingOwn;

    if (!status.ok()) {
        qWarning("chapter save: %s", qPrintable(status.error()));
        toast(kSaveFailed);
        return false;
    }
    pendingDayRecordStored();
    // What a delay was waiting for is stored: the next change starts a new wait.
    if (savedMain) {
        _contentSave->stop();
        _titleSave->stop();
    }
    if (savedFloating)
        _floatingSave->stop();
    if (savedMain) {
        savedMain->content = QString();
        state.chapter = std::move(*savedMain);
        state.isWordBookEnable = state.book && state.book->isWordEnable;
        state.isDirty = false;
        // Outline items are no rows of the chapter tree.
        EditorChapterTree* chapters = state.chapter->isGang ? nullptr : tree();
        if (chapters)
            chapters->updateSelectionQty(state.chapter->id, _liveChars, _liveWords);
    }
    if (savedFloating) {
        const auto counts = std::pair(savedFloating->charCount, savedFloating->textCount);
        savedFloating->content = QString();
        state.floatingChapter = std::move(*savedFloating);
        state.isFloatingDirty = false;
        EditorChapterTree* chapters = state.floatingChapter->isGang ? nullptr : tree();
        if (chapters)
            chapters->updateSelectionQty(state.floatingChapter->id, counts.first, counts.second);
    }
    if (floatingGone) {
        // Deleted for good elsewhere: writing it back would bring it back to life.
        dropFloating();
        toast(kChapterGoneUnsaved);
    }
    if (mainGone)
        closeChapterDeletedForGood();
    else if (options.showHint)
        toast(kSaved);
    if (!_app.sync.needSync() && _app.neighbours.sync) {
        _app.sync.setNeedSync(_app.neighbours.sync->isNeedBackup());
        update();
    }
    if (options.needCountTodayQty) {
        countBookOrTodayQty();
        claimDailyTasks();
    }
    return true;
}

void EditChapterController::closeChapterDeletedForGood()
{
    // The chapter was deleted for good elsewhere (another device's delete record, the recycle bin
    // emptied): writing it back would bring it back to life, so the typed text is given up and
    // the author is told.
    state.isDirty = false;
    emptyMainEditor(state.chapter->id, false);
    toast(kChapterGoneUnsaved);
}

void EditChapterController::countBookOrTodayQty(bool forceFromDb)
{
    // A pinned pane's typing counts too, also while the main editor and the window are empty.
    if (!state.chapter && !state.floatingChapter && !state.fixLeftId && !state.fixRightId)
        return;
    if (state.showBookQty) {
        std::optional<qint64> count;
        // The tree may show another book (a detail page under an editor switched to another book).
        EditorChapterTree* chapters = forceFromDb ? nullptr : tree();
        if (!chapters || chapters->shownBookId() != state.currentBookId()) {
            auto sum = state.countType == 1 ? WriteChapterDao::charCountByBook(state.currentBookId())
                                            : WriteChapterDao::textCountByBook(state.currentBookId());
            if (sum.ok())
                count = sum.value();
        } else {
            const auto [chars, words] = chapters->getBookTextCount();
            count = state.countType == 1 ? chars : words;
        }
        if (count)
            state.bookQtyText = QString::number(*count) + QStringLiteral("字");
    }
    auto today = WriteDayRecordDao::getTodayBox();
    if (today.ok() && state.showTodayQty) {
        const qint64 n = state.countType == 1 ? today->writeCharCount : today->writeTextCount;
        state.todayQtyText = QString::number(n) + QStringLiteral("字");
    }
}

void EditChapterController::claimDailyTasks()
{
    // Today's record as stored after the save, and the active time not yet added to it; closing
    // the editor cancels the claim's request through the token.
    if (!_app.tarroTasks)
        return;
    auto today = WriteDayRecordDao::getTodayBox();
    if (!today.ok())
        return;
    if (!_dailyTaskToken)
        _dailyTaskToken = createCancelToken();
    _app.tarroTasks->autoTarroTask(today.value(), _dailyTaskToken, state.activeDuration);
}

void EditChapterController::updateFirstAndLastTypingTime()
{
    warnIfFailed(WriteDayRecordDao::updateFirstAndLastWriteTime(now(), now()), "writing times");
}

void EditChapterController::startTimer()
{
    // A start while the timer runs (resumed twice with no pause between) first adds the running
    // span; resetting the start time before that would drop it from today's writing time.
    stopTimer();
    _stayTimer->start();
}

void EditChapterController::stopTimer()
{
    // Only a running timer has a span to add: once the application went to the background (which
    // stopped it), a later stop (the editor closing meanwhile) must not count the time away.
    if (_stayTimer->isActive())
        warnIfFailed(WriteDayRecordDao::addDuration(now() - state.stayStartTime), "time in the editor");
    state.stayStartTime = now();
    _stayTimer->stop();
}

void EditChapterController::saveActiveAndIdleDuration()
{
    // The running spans are closed first (the time up to now counts, and no tick after this
    // reports more); what is added is only what no earlier call added.
    _tracker->closeSpans();
    if (state.idleDuration > 0) {
        const Status added = WriteDayRecordDao::addIdleDuration(state.idleDuration);
        warnIfFailed(added, "idle time");
        if (added.ok()) {
            _idleStored += state.idleDuration;
            state.idleDuration = 0;
        }
    }
    if (state.activeDuration > 0) {
        const Status added = WriteDayRecordDao::addRealDuration(state.activeDuration);
        warnIfFailed(added, "active time");
        if (added.ok()) {
            _activeStored += state.activeDuration;
            state.activeDuration = 0;
        }
    }
}

bool EditChapterController::onBackPress()
{
    if (isBlackHouse()) {
        RvToast::showNormal(kBlackHouseLocked, RvToastGravity::center);
        return false;
    }
    if (EditorChapterTree* chapters = tree())
        chapters->setBatchMode(false);
    return leaveEditor();
}

bool EditChapterController::leaveEditor()
{
    stopTimer();
    flushAndSave({.needAddHistory = true});
    if (state.isDirty() || state.isFloatingDirty() || !pinnedPanesSaved()) {
        // The store refused the typing (the failure toast is shown): the editor stays open with
        // the text instead of closing over it.
        startTimer();
        return false;
    }
    saveActiveAndIdleDuration();
    if (closeRoute)
        closeRoute();
    return true;
}

void EditChapterController::onRouteClosing()
{
    stopTimer();
    flushAndSave({.needAddHistory = true});
    saveActiveAndIdleDuration();
}

void EditChapterController::onAppInactive()
{
    // The pending delays are flushed rather than left to run while the author is away; a
    // composition in progress stays the input method's and is saved once it ends.
    _contentSave->stop();
    _titleSave->stop();
    _floatingSave->stop();
    for (EditChapterPinnedPane* pane : {_fixLeft, _fixRight})
        if (pane)
            pane->flushPendingSave();
    saveIfNeeded();
    stopTimer();
}

void EditChapterController::onAppResumed()
{
    startTimer();
}
