#pragma once
// What a writer field asks of the editor around it, answered by a fake that keeps nothing: the
// replace rules it is given, no chapter split, and counts, room sends and speech dropped.
#include "app/widgets/writer_formatter_env.h"

class QuietWriterEnv : public WriterFormatterEnv, public DayRecordSink {
public:
    QList<AutoReplaceRule> rules;
    QList<AutoReplaceRule> replaceRules() const override { return rules; }
    bool autoSpitChapter() override { return false; }
    DayRecordSink& dayRecord() override { return *this; }
    void sendCharQty(qint64) override {}
    void addCharCount(qint64, qint64, bool) override {}
    void deleteCharCount(qint64, qint64, bool) override {}
    void readAloud(const QString&) override {}
};
