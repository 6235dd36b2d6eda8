/*
 * Serves typing while no chapter editor is open: it has no replace rules and never asks for a new
 * chapter, but still passes counts and read-aloud text on.
 */
#include "app/widgets/writer_formatter_env.h"

#include "app/utils/eventbus/tts_event.h"
#include "app/widgets/store_day_record_sink.h"

namespace writer_formatter_env {

class DefaultEnv final : public WriterFormatterEnv {
public:
    explicit DefaultEnv(std::function<void(qint64)> writingRoom) : _writingRoom(std::move(writingRoom)) {}
    QList<AutoReplaceRule> replaceRules() const override { return {}; }
    bool autoSpitChapter() override { return false; }
    void sendCharQty(qint64 chars) override
    {
        // Calling an empty std::function throws std::bad_function_call, so without a writing room
        // the count is dropped.
        if (_writingRoom)
            _writingRoom(chars);
    }
    DayRecordSink& dayRecord() override { return StoreDayRecordSink::instance(); }
    void readAloud(const QString& text) override
    {
        platform::ignoreResult(EventBusUtils::global()->fire(TtsEvent::getInstance(text)),
                               "a closed bus means the program is closing: nothing to read aloud");
    }

private:
    // Held for the environment's whole life: whatever the callback captures by reference must live
    // as long.
    std::function<void(qint64)> _writingRoom;
};

} // namespace writer_formatter_env

std::unique_ptr<WriterFormatterEnv> WriterFormatterEnv::ofProgram(std::function<void(qint64)> writingRoom)
{
    return std::make_unique<writer_formatter_env::DefaultEnv>(std::move(writingRoom));
}
