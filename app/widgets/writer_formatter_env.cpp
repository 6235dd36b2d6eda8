#include "app/widgets/writer_formatter_env.h"

#include "app/utils/eventbus/tts_event.h"
#include "app/widgets/store_day_record_sink.h"

namespace writer_formatter_env {

class DefaultEnv final : public WriterFormatterEnv {
public:
    QList<AutoReplaceRule> replaceRules() const override { return {}; }
    bool autoSpitChapter() override { return false; }
    void sendCharQty(qint64) override {}
    DayRecordSink& dayRecord() override { return StoreDayRecordSink::instance(); }
    void readAloud(const QString& text) override
    {
        (void)EventBusUtils::global()->fire(TtsEvent::getInstance(text));
    }
};

DefaultEnv& defaultEnv()
{
    static DefaultEnv env;
    return env;
}

WriterFormatterEnv*& installed()
{
    static WriterFormatterEnv* env = nullptr;
    return env;
}

} // namespace writer_formatter_env

WriterFormatterEnv* WriterFormatterEnv::current()
{
    auto* env = writer_formatter_env::installed();
    return env ? env : &writer_formatter_env::defaultEnv();
}

void WriterFormatterEnv::install(WriterFormatterEnv* env)
{
    writer_formatter_env::installed() = env;
}
