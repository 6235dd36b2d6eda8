/*
 * Collects count changes as ordered steps and replays them on the day record. write() leaves the
 * list as it is, so a second call without clear() in between counts everything twice.
 */
#include "app/pages/my_book/edit_chapter/pending_day_record_sink.h"

#include "app/database/db_manager/write_day_record_dao.h"

void PendingDayRecordSink::addCharCount(qint64 chars, qint64 words, bool isGang)
{
    push({false, isGang, chars, words});
}

void PendingDayRecordSink::deleteCharCount(qint64 chars, qint64 words, bool isGang)
{
    push({true, isGang, chars, words});
}

void PendingDayRecordSink::push(const Step& step)
{
    if (step.chars == 0 && step.words == 0)
        return;
    // Only the last step may absorb the new one: adding 3, adding 2, deleting 1 and adding 4
    // leaves three steps, 5, 1 and 4.
    if (!_steps.isEmpty() && _steps.last().deletion == step.deletion && _steps.last().isGang == step.isGang) {
        _steps.last().chars += step.chars;
        _steps.last().words += step.words;
        return;
    }
    _steps.append(step);
}

platform::Status PendingDayRecordSink::write() const
{
    for (const Step& step : _steps) {
        const platform::Status written = step.deletion
            ? WriteDayRecordDao::deleteCharCount(step.chars, step.words, step.isGang)
            : WriteDayRecordDao::addCharCount(step.chars, step.words, step.isGang);
        // Earlier steps are already applied here, so the caller has to roll its transaction back.
        if (!written.ok())
            return written;
    }
    return platform::Status::success();
}
