#pragma once
// The chapter field formatter's neighbours while the chapter editor is open: the editor's enabled
// auto-replace rules, today's counts held for the editor's next save, and, as without an editor,
// the read-aloud queue (taken from the program's environment), the editor's automatic chapter
// split, and the writing room's live count once that feature is registered with the editor.
#include "app/pages/my_book/edit_chapter/pending_day_record_sink.h"
#include "app/widgets/writer_formatter_env.h"

#include <functional>

class EditChapterFormatterEnv final : public WriterFormatterEnv {
public:
    explicit EditChapterFormatterEnv(WriterFormatterEnv& program) : _program(program) {}

    QList<AutoReplaceRule> replaceRules() const override { return _rules; }
    bool autoSpitChapter() override { return autoSplit ? autoSplit() : false; }
    void sendCharQty(qint64 chars) override
    {
        if (charQtySink)
            charQtySink(chars);
    }
    DayRecordSink& dayRecord() override { return _pending; }
    PendingDayRecordSink& pendingDayRecord() { return _pending; }
    void readAloud(const QString& text) override { _program.readAloud(text); }

    void setRules(QList<AutoReplaceRule> rules) { _rules = std::move(rules); }

    // The editor's automatic chapter split; the writing room, once it is there.
    std::function<bool()> autoSplit;
    std::function<void(qint64)> charQtySink;

private:
    WriterFormatterEnv& _program;
    QList<AutoReplaceRule> _rules;
    PendingDayRecordSink _pending;
};
