#include "app/widgets/writer_typing_state.h"

#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

void WriterTypingState::loadHeldPreferences()
{
    copyCountEnable = WriteSpUtil::getCopyCountEnable();
    autoFillDoubleChar = WriteSpUtil::isAutoFillDoubleChar();
    maoAutoQuote = WriteSpUtil::isMaoAutoQuote();
    ttsEnable = WriteSpUtil::getTtsEnable();
    enableAutoChapter = RvSpUtil::getBool(QStringLiteral("enable_auto_chapter"), false);
    formatLines = int(RvSpUtil::getInt(QStringLiteral("format_lines"), 0));
}

WriterTypingState& WriterTypingState::global()
{
    static WriterTypingState state;
    return state;
}
