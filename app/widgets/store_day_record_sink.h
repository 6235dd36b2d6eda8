#pragma once
// The program's day-record sink: every count is written into today's row of the store at once.
#include "app/widgets/day_record_sink.h"

class StoreDayRecordSink final : public DayRecordSink {
public:
    void addCharCount(qint64 chars, qint64 words, bool isGang) override;
    void deleteCharCount(qint64 chars, qint64 words, bool isGang) override;

    static StoreDayRecordSink& instance();
};
