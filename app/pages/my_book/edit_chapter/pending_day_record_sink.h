#pragma once
// Today's writing counts of the chapter editor's typing, held until the editor's next save writes
// them in the same transaction as the chapter, so that a key costs no store write (a write per
// key waits for the disk each time). The counts keep the order they came in, neighbours of the
// same kind added up: an addition and a deletion do not commute, as a deletion stops at zero.
#include "app/widgets/day_record_sink.h"
#include "platform/core/result.h"

#include <QList>

class PendingDayRecordSink final : public DayRecordSink {
public:
    void addCharCount(qint64 chars, qint64 words, bool isGang) override;
    void deleteCharCount(qint64 chars, qint64 words, bool isGang) override;

    // Writes what is pending into today's record (inside the caller's transaction); the caller
    // clears it once that transaction is committed, so a refused save keeps the counts.
    platform::Status write() const;
    void clear() { _steps.clear(); }
    bool isEmpty() const { return _steps.isEmpty(); }

private:
    struct Step {
        bool deletion = false;
        bool isGang = false;
        qint64 chars = 0;
        qint64 words = 0;
    };
    void push(const Step& step);

    QList<Step> _steps;
};
