/*
 * Holds the settings in memory and keeps them in step with the preferences through two private
 * templates. The setters go through change(), which stores, updates the held value and then
 * signals; load() goes through reload(), which takes over a stored value and signals without
 * writing. Load once before calling setters, because they compare with the held value, which is a
 * mere default until then.
 */
#include "app/config/app_settings.h"

#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <utility>

using platform::Status;

// Shared path of the setters: store is called with the value and returns the Status, changed is
// the signal to emit. With a held volume of 100, setting 100 returns success without calling
// store; setting 80 stores 80, holds it and emits 80.
template <class T, class Store, class Signal>
Status AppSettings::change(T& held, const T& value, Store store, Signal changed)
{
    // A default that was never stored therefore stays unstored when it is set again, and later
    // loads reach it through their fallback.
    if (held == value)
        return Status::success();
    // The preferences hold a new value for the rest of the run even when their file cannot be
    // written, so the held value follows them either way; the caller tells the user of the error.
    Status stored = store(value);
    // Assigned before the signal, so a slot that calls the getter sees the new value.
    held = value;
    Q_EMIT(this->*changed)(held);
    return stored;
}

// The reading counterpart of change(): nothing is written back, since the value has just come from
// the preferences.
template <class T, class Signal>
void AppSettings::reload(T& held, T stored, Signal changed)
{
    if (held == stored)
        return;
    held = std::move(stored);
    Q_EMIT(this->*changed)(held);
}

// The values are replaced one after another, each with its signal, so a slot running in between
// can still read old values of the settings further down. Calling it again reports just what
// differs.
void AppSettings::load()
{
    reload(_ttsEnable, WriteSpUtil::getTtsEnable(), &AppSettings::ttsEnableChanged);
    // The fallbacks equal the members' initial values, so a first load with no stored keys emits
    // nothing for the settings read by key.
    reload(_keyboardVoiceEnable, RvSpUtil::getBool(kKeyboardVoiceEnable, false), &AppSettings::keyboardVoiceEnableChanged);
    reload(_liHuaEnable, RvSpUtil::getBool(kLiHuaEnable, false), &AppSettings::liHuaEnableChanged);
    reload(_keyboardVoiceId, RvSpUtil::getString(kKeyboardVoiceId), &AppSettings::keyboardVoiceIdChanged);
    reload(_keyboardVoiceName, RvSpUtil::getString(kKeyboardVoiceName), &AppSettings::keyboardVoiceNameChanged);
    reload(_keyboardVoiceVolume, RvSpUtil::getInt(kKeyboardVoiceVolume, 100), &AppSettings::keyboardVoiceVolumeChanged);
    reload(_formatLines, RvSpUtil::getInt(kFormatLines, 0), &AppSettings::formatLinesChanged);
    reload(_tarroLevel, AccountUtils::getTarroLevel(), &AppSettings::tarroLevelChanged);
    reload(_onlyHandSync, RvSpUtil::getBool(kOnlyHandSync, false), &AppSettings::onlyHandSyncChanged);
    reload(_autoFillDoubleChar, WriteSpUtil::isAutoFillDoubleChar(), &AppSettings::autoFillDoubleCharChanged);
    reload(_maoAutoQuote, WriteSpUtil::isMaoAutoQuote(), &AppSettings::maoAutoQuoteChanged);
    reload(_enableAutoChapter, RvSpUtil::getBool(kEnableAutoChapter, false), &AppSettings::enableAutoChapterChanged);
    reload(_textCountShowType, WriteSpUtil::getTextCountShowType(), &AppSettings::textCountShowTypeChanged);
}

Status AppSettings::setTtsEnable(bool on)
{
    // The accessor itself serves as the store step, as it does for the other settings whose keys
    // lie outside this class.
    return change(_ttsEnable, on, &WriteSpUtil::setTtsEnable, &AppSettings::ttsEnableChanged);
}

Status AppSettings::setKeyboardVoiceEnable(bool on)
{
    // The lambda binds the key, giving change() a store step that takes the value alone.
    return change(_keyboardVoiceEnable, on, [](bool v) { return RvSpUtil::setBool(kKeyboardVoiceEnable, v); },
                  &AppSettings::keyboardVoiceEnableChanged);
}

Status AppSettings::setLiHuaEnable(bool on)
{
    return change(_liHuaEnable, on, [](bool v) { return RvSpUtil::setBool(kLiHuaEnable, v); },
                  &AppSettings::liHuaEnableChanged);
}

Status AppSettings::setKeyboardVoiceId(const QString& id)
{
    return change(_keyboardVoiceId, id, [](const QString& v) { return RvSpUtil::setString(kKeyboardVoiceId, v); },
                  &AppSettings::keyboardVoiceIdChanged);
}

Status AppSettings::setKeyboardVoiceName(const QString& name)
{
    return change(_keyboardVoiceName, name,
                  [](const QString& v) { return RvSpUtil::setString(kKeyboardVoiceName, v); },
                  &AppSettings::keyboardVoiceNameChanged);
}

Status AppSettings::setKeyboardVoiceVolume(qint64 percent)
{
    return change(_keyboardVoiceVolume, percent, [](qint64 v) { return RvSpUtil::setInt(kKeyboardVoiceVolume, v); },
                  &AppSettings::keyboardVoiceVolumeChanged);
}

Status AppSettings::setFormatLines(qint64 lines)
{
    return change(_formatLines, lines, [](qint64 v) { return RvSpUtil::setInt(kFormatLines, v); },
                  &AppSettings::formatLinesChanged);
}

Status AppSettings::setTarroLevel(qint64 level)
{
    return change(_tarroLevel, level, &AccountUtils::setTarroLevel, &AppSettings::tarroLevelChanged);
}

Status AppSettings::setOnlyHandSync(bool on)
{
    return change(_onlyHandSync, on, [](bool v) { return RvSpUtil::setBool(kOnlyHandSync, v); },
                  &AppSettings::onlyHandSyncChanged);
}

Status AppSettings::setAutoFillDoubleChar(bool on)
{
    return change(_autoFillDoubleChar, on, &WriteSpUtil::setAutoFillDoubleChar,
                  &AppSettings::autoFillDoubleCharChanged);
}

Status AppSettings::setMaoAutoQuote(bool on)
{
    return change(_maoAutoQuote, on, &WriteSpUtil::setMaoAutoQuote, &AppSettings::maoAutoQuoteChanged);
}

Status AppSettings::setEnableAutoChapter(bool on)
{
    return change(_enableAutoChapter, on, [](bool v) { return RvSpUtil::setBool(kEnableAutoChapter, v); },
                  &AppSettings::enableAutoChapterChanged);
}

Status AppSettings::setTextCountShowType(qint64 type)
{
    return change(_textCountShowType, type, &WriteSpUtil::setTextCountShowType, &AppSettings::textCountShowTypeChanged);
}
