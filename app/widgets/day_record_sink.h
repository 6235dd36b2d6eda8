#pragma once
// Where the writer's live counting lands: today's writing record. Each counted change is handed
// over at once; isGang selects the outline counters instead of the chapter ones.
#include <QtGlobal>

class DayRecordSink {
public:
    virtual ~DayRecordSink() = default;
    virtual void addCharCount(qint64 chars, qint64 words, bool isGang) = 0;
    virtual void deleteCharCount(qint64 chars, qint64 words, bool isGang) = 0;
};
