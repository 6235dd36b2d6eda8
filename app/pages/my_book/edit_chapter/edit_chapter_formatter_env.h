#pragma once
// The chapter field formatter's neighbours while the chapter editor is open: the editor's enabled
// auto-replace rules, today's counts held for the editor's next save, the editor's automatic
// chapter split, and, as without an editor, the read-aloud queue and the writing room's live count
// (both taken from the program's environment).
#include "app/pages/my_book/edit_chapter/pending_day_record_sink.h"
#include "app/widgets/writer_formatter_env.h"

#include <functional>

class EditChapterFormatterEnv final : public WriterFormatterEnv {
public:
    explicit EditChapterFormatterEnv(WriterFormatterEnv& program) : _program(program) {}

    QList<AutoReplaceRule> replaceRules() const override { return _rules; }
    bool autoSpitChapter() override { return autoSplit ? autoSplit() : false; }
    void sendCharQty(qint64 chars) override { _program.sendCharQty(chars); }
    DayRecordSink& dayRecord() override { return _pending; }
    PendingDayRecordSink& pendingDayRecord() { return _pending; }
    void readAloud(const QString& text) override { _program.readAloud(text); }

    void setRules(QList<AutoReplaceRule> rules) { _rules = std::move(rules); }

    // The editor's automatic chapter split.
    std::function<bool()> autoSplit;

private:
    WriterFormatterEnv& _program;
    QList<AutoReplaceRule> _rules;
    PendingDayRecordSink _pending;
};
