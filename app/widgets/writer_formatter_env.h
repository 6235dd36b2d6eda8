#pragma once
// What the writer's input formatter needs of its neighbours: the open chapter editor (auto-replace
// rules, automatic chapter split), the writing room, today's writing record and the read-aloud
// queue. The chapter editor gives its formatter its own environment; the program's own one
// (ofProgram) has no editor, sends the live count to the writing room it is given, counts into
// today's record in the store and reads aloud through the application event bus.
#include "app/widgets/day_record_sink.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct AutoReplaceRule {
    QString contentA;     // the text to watch for
    QString contentB;     // its replacement
    int cursorIndex = 0;  // caret inside the replacement, from its start
};

class WriterFormatterEnv {
public:
    virtual ~WriterFormatterEnv() = default;

    // The enabled rules in their order; empty while no chapter editor is open.
    virtual QList<AutoReplaceRule> replaceRules() const = 0;
    // True when the editor has decided to start a new chapter after this change.
    virtual bool autoSpitChapter() = 0;
    // Typed (positive) or removed (negative) characters for a running writing-room game.
    virtual void sendCharQty(qint64 chars) = 0;
    // Today's writing record.
    virtual DayRecordSink& dayRecord() = 0;
    // Queues a short typed piece for reading aloud; the callee keeps its own copy.
    virtual void readAloud(const QString& text) = 0;

    // The program's environment while no chapter editor is open; the live count goes to
    // writingRoom (none: nowhere).
    static std::unique_ptr<WriterFormatterEnv> ofProgram(std::function<void(qint64)> writingRoom = {});
};
