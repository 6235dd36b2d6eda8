/*
 * Fills the static values of AppCache from the preferences in one pass, partly by key and partly
 * through WriteSpUtil and AccountUtils.
 */
#include "app/config/app_cache.h"

#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

void AppCache::load()
{
    ttsEnable = WriteSpUtil::getTtsEnable();
    keyboardVoiceEnable = RvSpUtil::getBool(QStringLiteral("keyboard_voice_enable"), false);
    liHuaEnable = RvSpUtil::getBool(QStringLiteral("li_hua_enable"), false);
    keyboardVoiceId = RvSpUtil::getString(QStringLiteral("keyboard_voice_id"));
    keyboardVoiceName = RvSpUtil::getString(QStringLiteral("keyboard_voice_name"));
    // The fallback given here matches the member's initial value in the header, so a run without
    // the stored key sees 100 both before and after load().
    keyboardVoiceVolume = RvSpUtil::getInt(QStringLiteral("keyboard_voice_volume"), 100);
    formatLines = RvSpUtil::getInt(QStringLiteral("format_lines"), 0);
    tarroLevel = AccountUtils::getTarroLevel();
    onlyHandSync = RvSpUtil::getBool(QStringLiteral("only_hand_sync"), false);
    autoFillDoubleChar = WriteSpUtil::isAutoFillDoubleChar();
    maoAutoQuote = WriteSpUtil::isMaoAutoQuote();
    enableAutoChapter = RvSpUtil::getBool(QStringLiteral("enable_auto_chapter"), false);
}
