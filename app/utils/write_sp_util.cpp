/*
 * Reads and writes the writer's preferences in the RvSpUtil key-value store, keeping no copy, so
 * each getter asks the store again. Plain settings are generated by macros from a table with one
 * row each; settings that have separate day and night keys, affect one another or need a special
 * fallback are written out below it. Setters return a Status holding the first failure among their
 * writes. Those that take part in sync also move the settings-change time, through written() or
 * stamp().
 */
#include "app/utils/write_sp_util.h"

#include "app/utils/tools_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QStandardPaths>
#include <limits>

using platform::Status;

namespace write_sp_util_detail {

// Names for the last column of the accessor table, so that a row says in words whether its setter
// moves the settings-change time.
constexpr bool kStamps = true;
constexpr bool kNoStamp = false;

// The setters of synced settings stamp the settings-change time after their own write: sync
// compares it, so a stamp that is not kept fails the setter as its own write would.
Status stamp()
{
    // The setter called here must not stamp, or the two would call each other without end.
    return WriteSpUtil::setSettingUpdateTime(Tools::currentTimeMillis());
}

// The first failure of a setting's own write and the writes that go with it.
Status firstFailure(Status own, Status other)
{
    // Both arguments are already evaluated when the call starts, so a failed first write does not
    // stop the second; this only chooses which failure to report.
    return own ? other : own;
}

Status written(Status own, bool stamps)
{
    // The setting's own write has run by the time its Status arrives here, which puts the stamp
    // after it. The stamp is attempted even when that write failed.
    return stamps ? firstFailure(own, stamp()) : own;
}

QString dayNight(const char* base, bool night)
{
    // Day and night values live under separate keys: "sp_key_of_write_bg_color" becomes
    // "sp_key_of_write_bg_color_night" or "sp_key_of_write_bg_color_day".
    return QString::fromLatin1(base) + (night ? QStringLiteral("_night") : QStringLiteral("_day"));
}

Status setColor(const QString& key, std::optional<QRgb> color)
{
    // QRgb is unsigned, so widening keeps the number positive: opaque black 0xFF000000 is stored
    // as 4278190080, within the range getColor() accepts.
    return RvSpUtil::setInt(key, color ? std::optional<qint64>(qint64(*color)) : std::nullopt);
}

// The default passes through the same 64-bit form and comes back unchanged. A stored -16777216,
// which is 0xFF000000 read as a signed 32-bit number, is rejected and gives the default.
QRgb getColor(const QString& key, QRgb defColor)
{
    const qint64 stored = RvSpUtil::getInt(key, qint64(defColor));
    // A value outside 32 bits cannot be a colour: keep the default.
    return (stored < 0 || stored > 0xFFFFFFFFLL) ? defColor : QRgb(stored);
}

// What the size getter reads for a key that is absent or holds no whole number.
constexpr qint64 kUnreadableQty = std::numeric_limits<qint64>::min();

} // namespace write_sp_util_detail

using write_sp_util_detail::kNoStamp;
using write_sp_util_detail::kStamps;
using write_sp_util_detail::kUnreadableQty;
using write_sp_util_detail::written;

// One line per plain accessor: getter, setter, key, default, whether the setter stamps.
#define WRITE_SP_ACCESSOR(Type, ParamType, get, set, getter, setter, key, def, stamps)                     \
    Type WriteSpUtil::getter() { return RvSpUtil::get(QStringLiteral(key), def); }                          \
    Status WriteSpUtil::setter(ParamType value) { return written(RvSpUtil::set(QStringLiteral(key), value), stamps); }
// The typed forms fix the value type and the matching RvSpUtil pair, so a row cannot read a key as
// one type and write it as another.
#define WRITE_SP_BOOL(getter, setter, key, def, stamps) \
    WRITE_SP_ACCESSOR(bool, bool, getBool, setBool, getter, setter, key, def, stamps)
#define WRITE_SP_INT(getter, setter, key, def, stamps) \
    WRITE_SP_ACCESSOR(qint64, qint64, getInt, setInt, getter, setter, key, def, stamps)
#define WRITE_SP_DOUBLE(getter, setter, key, def, stamps) \
    WRITE_SP_ACCESSOR(double, double, getDouble, setDouble, getter, setter, key, def, stamps)
// Strings are the one type whose setter takes a reference; the others pass by value.
#define WRITE_SP_STRING(getter, setter, key, def, stamps) \
    WRITE_SP_ACCESSOR(QString, const QString&, getString, setString, getter, setter, key, def, stamps)

// Each row defines two methods that the header has to declare with the same types. The key is the
// name in the store and may differ from the accessor: isAutoRemoveSpace reads
// "sp_key_of_is_format_remove_space". Changing a key makes values saved under the old one
// unreachable, so the default shows again. The row of setSettingUpdateTime has to keep kNoStamp,
// because stamp() goes through it.
WRITE_SP_STRING(getAuthor, setAuthor, "sp_key_of_write_author", QString(""), kNoStamp)
WRITE_SP_BOOL(getBookOrderDesc, setBookOrderDesc, "sp_key_of_write_book_order_desc", false, kStamps)
WRITE_SP_INT(getChapterSortType, setChapterSortType, "sp_key_of_chapter_sort_type", 0, kStamps)
WRITE_SP_BOOL(getHideBookHeader, setHideBookHeader, "sp_key_of_write_hide_book_header", false, kStamps)
WRITE_SP_BOOL(isAutoOpenLastChapter, setAutoOpenLastChapter, "sp_key_of_auto_open_chapter", false, kNoStamp)
WRITE_SP_INT(getHistoryMaxQty, setHistoryMaxQty, "sp_key_of_history_max_qty", 100, kNoStamp)
WRITE_SP_INT(getSettingUpdateTime, setSettingUpdateTime, "sp_key_of_setting_update_time", 0, kNoStamp)
WRITE_SP_BOOL(isBackupBgPic, setBackupBgPic, "sp_key_of_backup_bg_pic", false, kNoStamp)
WRITE_SP_BOOL(isBackupCover, setBackupCover, "sp_key_of_backup_cover", true, kNoStamp)
WRITE_SP_BOOL(getAutoAppLock, setAutoAppLock, "sp_key_of_auto_app_lock", false, kNoStamp)
WRITE_SP_DOUBLE(getFontSizeEdit, setFontSizeEdit, "sp_key_of_write_font_size_edit_ios", 16.0, kStamps)
WRITE_SP_DOUBLE(getLineSpacing, setLineSpacing, "sp_key_of_write_line_spacing_ios", 14.0, kStamps)
WRITE_SP_DOUBLE(getCharSpacing, setCharSpacing, "sp_key_of_write_char_spacing_ios", 2.0, kStamps)
WRITE_SP_DOUBLE(getPaddingHorizontalLeftEdit, setPaddingHorizontalLeftEdit, "sp_key_of_write_padding_horizontal_left_edit_ios", 20.0, kStamps)
WRITE_SP_DOUBLE(getPaddingHorizontalRightEdit, setPaddingHorizontalRightEdit, "sp_key_of_write_padding_horizontal_right_edit_ios", 20.0, kStamps)
WRITE_SP_DOUBLE(getEditorWidthPercent, setEditorWidthPercent, "sp_key_of_write_editor_width_percent_pc", 1.0, kNoStamp)
WRITE_SP_DOUBLE(getEditorAutoScrollPercent, setEditorAutoScrollPercent, "sp_key_of_write_auto_scroll_percent_pc", 0.15, kNoStamp)
WRITE_SP_BOOL(isBoldText, setBoldText, "sp_write_bold_text", false, kStamps)
WRITE_SP_BOOL(getTitleGravityCenter, setTitleGravityCenter, "sp_key_of_title_gravity_center", false, kStamps)
WRITE_SP_BOOL(getHideTitle, setHideTitle, "sp_key_of_hide_title", false, kStamps)
WRITE_SP_BOOL(isHighLightJuHao, setHighLightJuHao, "sp_key_of_highlight_ju_hao", false, kNoStamp)
WRITE_SP_BOOL(getGridLineEnable, setGridLineEnable, "sp_key_of_grid_line_enable", true, kStamps)
WRITE_SP_INT(getGapLineType, setGapLineType, "sp_key_of_gap_line_type", 1, kStamps)
WRITE_SP_DOUBLE(getGapLineOpacity, setGapLineOpacity, "sp_key_of_gap_line_opacity", 0.35, kStamps)
WRITE_SP_BOOL(getAttentionModeEnable, setAttentionModeEnable, "sp_key_of_attention_mode_enable", false, kStamps)
WRITE_SP_BOOL(getAttentionLine, setAttentionLine, "sp_key_of_attention_line", false, kStamps)
WRITE_SP_BOOL(getToolsEnable, setToolsEnable, "sp_key_of_tools_enable", true, kStamps)
WRITE_SP_DOUBLE(getFontSizeInfo, setFontSizeInfo, "sp_key_of_write_font_size_info", 12.0, kNoStamp)
WRITE_SP_BOOL(isShowBookQty, setShowBookQty, "sp_key_of_show_book_qty", false, kStamps)
WRITE_SP_BOOL(isShowCurChapterQty, setShowCurChapterQty, "sp_key_of_show_cur_chapter_qty", true, kStamps)
WRITE_SP_BOOL(isShowCurTimeQty, setShowCurTimeQty, "sp_key_of_show_cur_time_qty", true, kStamps)
WRITE_SP_BOOL(isShowTodayQty, setShowTodayQty, "sp_key_of_show_today_qty", true, kStamps)
WRITE_SP_BOOL(isShowStopDuration, setShowStopDuration, "sp_key_of_show_stop_duration", false, kStamps)
WRITE_SP_BOOL(isShowActiveDuration, setShowActiveDuration, "sp_key_of_show_active_duration", false, kStamps)
WRITE_SP_BOOL(isShowIdleDuration, setShowIdleDuration, "sp_key_of_show_idle_duration", false, kStamps)
WRITE_SP_BOOL(isShowSysTime, setShowSysTime, "sp_key_of_show_sys_time", true, kStamps)
WRITE_SP_BOOL(isShowSpeed, setShowSpeed, "sp_key_of_show_speed", false, kStamps)
WRITE_SP_BOOL(isSpeedHour, setSpeedHour, "sp_key_of_speed_hour", false, kStamps)
WRITE_SP_BOOL(isShowFee, setShowFee, "sp_key_of_show_fee", false, kStamps)
WRITE_SP_DOUBLE(getFeePrice, setFeePrice, "sp_key_of_fee_price", 20.0, kStamps)
WRITE_SP_BOOL(isShowProgress, setShowProgress, "sp_key_of_show_progress", false, kStamps)
WRITE_SP_INT(getChapterTargetQty, setChapterTargetQty, "sp_key_of_chapter_target_qty", 3500, kStamps)
WRITE_SP_BOOL(isAutoRemoveSpace, setAutoRemoveSpace, "sp_key_of_is_format_remove_space", false, kStamps)
WRITE_SP_BOOL(isAutoChEnSpace, setAutoChEnSpace, "sp_key_of_is_format_ch_en_space", true, kStamps)
WRITE_SP_BOOL(getTtsEnable, setTtsEnable, "sp_key_of_tts_enable", false, kStamps)
WRITE_SP_BOOL(isAutoJuHaoEnable, setAutoJuHaoEnable, "sp_key_of_auto_add_ju_hao", true, kNoStamp)
WRITE_SP_BOOL(isAutoFillDoubleChar, setAutoFillDoubleChar, "sp_key_of_auto_fill_double_char", true, kNoStamp)
WRITE_SP_BOOL(isMaoAutoQuote, setMaoAutoQuote, "sp_key_of_mao_auto_quote", false, kNoStamp)
WRITE_SP_INT(getTextCountShowType, setTextCountShowType, "sp_key_of_write_text_count_show_type", 1, kStamps)
WRITE_SP_BOOL(getCopyCountEnable, setCopyCountEnable, "sp_key_of_copy_count_enable", false, kStamps)
WRITE_SP_BOOL(getDeleteCountEnable, setDeleteCountEnable, "sp_key_of_delete_count_enable", true, kStamps)
WRITE_SP_BOOL(getSafeModeEnable, setSafeModeEnable, "sp_key_of_safe_mode_enable", false, kStamps)
WRITE_SP_BOOL(isHideSaveIndicator, setHideSaveIndicator, "sp_hide_save_indicator", false, kNoStamp)
WRITE_SP_BOOL(getExportWaterEnable, setExportWaterEnable, "sp_key_of_export_water_enable", false, kStamps)
WRITE_SP_STRING(getExportWaterText, setExportWaterText, "sp_key_of_export_water_text", QStringLiteral("来自Pennova的分享"), kStamps)
WRITE_SP_INT(getBgPicAlpha, setBgPicAlpha, "sp_key_of_write_bg_pic_alpha", 255, kStamps)
qint64 WriteSpUtil::getAutoChapterQty()
{
    const QString key = QStringLiteral("sp_key_of_auto_chapter_qty");
    // Asking with a sentinel as the default lets one read cover both an absent key and an
    // unreadable value; contains() then tells them apart. Absent gives 3500, unreadable gives the
    // minimum.
    const qint64 stored = RvSpUtil::getInt(key, kUnreadableQty);
    if (stored == kUnreadableQty)
        return RvSpUtil::contains(key) ? kMinAutoChapterQty : 3500;
    // Negative numbers are raised to the minimum when read, while 0 and above are returned as
    // stored. A stored value equal to the sentinel is negative as well and ends at the same
    // minimum.
    return stored < 0 ? kMinAutoChapterQty : stored;
}

Status WriteSpUtil::setAutoChapterQty(qint64 qty)
{
    // Stores the number unchecked, since the getter deals with negative values.
    return written(RvSpUtil::setInt(QStringLiteral("sp_key_of_auto_chapter_qty"), qty), kNoStamp);
}

#undef WRITE_SP_STRING
#undef WRITE_SP_DOUBLE
#undef WRITE_SP_INT
#undef WRITE_SP_BOOL
#undef WRITE_SP_ACCESSOR

// ---- Accessors with behaviour of their own ----------------------------------------------------

QString WriteSpUtil::chosenSavePath()
{
    const QString stored = RvSpUtil::getString(QStringLiteral("sp_key_of_save_path"));
    // The null string stands for "no folder chosen", and getSavePath() tests for exactly that.
    return stored.isEmpty() ? QString() : FileUtil::withTrailingSeparator(stored);
}

QString WriteSpUtil::getSavePath()
{
    const QString path = chosenSavePath();
    if (path.isNull()) {
        // The fallback is the system's Documents folder, returned without trying to create it.
        return FileUtil::withTrailingSeparator(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    // Reading the path has a side effect: the chosen folder is created when missing. A failure
    // here is dropped, and the path is returned all the same.
    platform::ignoreResult(FileUtil::mkDirs(path), "a write into the folder reports that it is missing");
    return path;
}

Status WriteSpUtil::setSavePath(const QString& path)
{
    // The path is stored as given; the trailing separator is added on reading. Storing an empty
    // path therefore brings back the Documents folder.
    return RvSpUtil::setString(QStringLiteral("sp_key_of_save_path"), path);
}

QString WriteSpUtil::getAppLockPwd()
{
    return RvSpUtil::getString(QStringLiteral("sp_key_of_app_lock"));
}

Status WriteSpUtil::setAppLockPwd(const QString& pwd)
{
    // Not stamped, so a change of the lock does not count as a settings change for sync.
    return RvSpUtil::setString(QStringLiteral("sp_key_of_app_lock"), pwd);
}

bool WriteSpUtil::getContentGravityCenter()
{
    return RvSpUtil::getBool(QStringLiteral("sp_key_of_content_gravity_center"), false);
}

Status WriteSpUtil::setContentGravityCenter(bool center)
{
    Status own = RvSpUtil::setBool(QStringLiteral("sp_key_of_content_gravity_center"), center);
    // Centred and justified text exclude each other, so switching one on switches the other off.
    // Switching off touches nothing else, which ends the mutual calls after one step and allows
    // both to be off.
    if (center)
        own = write_sp_util_detail::firstFailure(own, setContentGravityJustify(false));
    return written(own, kStamps);
}

bool WriteSpUtil::getContentGravityJustify()
{
    return RvSpUtil::getBool(QStringLiteral("sp_key_of_content_justify"), false);
}

Status WriteSpUtil::setContentGravityJustify(bool justify)
{
    Status own = RvSpUtil::setBool(QStringLiteral("sp_key_of_content_justify"), justify);
    // Justified text rules out centring and the paragraph indent alike. For true the writes run:
    // justify on, centre off with its stamp, indent off with its stamp, then the stamp of this
    // setter. All are attempted even if one fails, and the first failure is returned.
    if (justify) {
        own = write_sp_util_detail::firstFailure(own, setContentGravityCenter(false));
        own = write_sp_util_detail::firstFailure(own, setFormatIndent(false));
    }
    return written(own, kStamps);
}

bool WriteSpUtil::isFormatIndent()
{
    // On by default, which agrees with the exclusion rule because justified text is off by
    // default.
    return RvSpUtil::getBool(QStringLiteral("sp_key_of_is_format_indent"), true);
}

Status WriteSpUtil::setFormatIndent(bool indent)
{
    Status own = RvSpUtil::setBool(QStringLiteral("sp_key_of_is_format_indent"), indent);
    // Only justified text conflicts with the indent; centring may stay on beside it.
    if (indent)
        own = write_sp_util_detail::firstFailure(own, setContentGravityJustify(false));
    return written(own, kStamps);
}

QString WriteSpUtil::getHighlightTalkColor()
{
    return RvSpUtil::getString(QStringLiteral("talk_color"));
}

Status WriteSpUtil::setHighlightTalkColor(QRgb color)
{
    // Unlike the other colours here, this one is stored as hex text instead of a number, and its
    // getter returns that text unparsed.
    return RvSpUtil::setString(QStringLiteral("talk_color"), Tools::colorToHex(color));
}

QRgb WriteSpUtil::getBgColor(bool night)
{
    // Without a usable stored value the background is opaque black at night and opaque white by
    // day.
    return write_sp_util_detail::getColor(write_sp_util_detail::dayNight("sp_key_of_write_bg_color", night),
                                          night ? 0xFF000000 : 0xFFFFFFFF);
}

Status WriteSpUtil::setBgColor(std::optional<QRgb> color, bool night)
{
    const QString key = write_sp_util_detail::dayNight("sp_key_of_write_bg_color", night);
    // No colour means back to the default: with the key gone, getBgColor() falls back by itself.
    if (!color) {
        // The removal is stamped too, before it happens.
        const Status stamped = write_sp_util_detail::stamp();
        // The removal runs even if the stamp failed, and when both fail the removal's error is the
        // one returned.
        return write_sp_util_detail::firstFailure(RvSpUtil::remove(key), stamped);
    }
    return written(write_sp_util_detail::setColor(key, color), kStamps);
}

QRgb WriteSpUtil::getTextColor(bool night)
{
    // Black by day; at night a light grey, so that the default text reads on the default black
    // background.
    return write_sp_util_detail::getColor(write_sp_util_detail::dayNight("sp_key_of_write_text_color", night),
                                          night ? kNightTextColor : 0xFF000000);
}

Status WriteSpUtil::setTextColor(QRgb color, bool night)
{
    Status own = write_sp_util_detail::setColor(
        write_sp_util_detail::dayNight("sp_key_of_write_text_color", night), color);
    // The hint is the text colour at 40 percent opacity: 255 * 0.4 gives alpha 102, so 0xFF000000
    // leads to 0x66000000. Any alpha in the given colour is replaced.
    const QRgb hint = qRgba(qRed(color), qGreen(color), qBlue(color), int(255 * 0.4));
    // Overwrites whatever hint colour was stored for the same mode, so a caller that wants its own
    // hint must set it after the text colour.
    own = write_sp_util_detail::firstFailure(own, setTextHintColor(hint, night));
    return written(own, kStamps);
}

QRgb WriteSpUtil::getTextHintColor(bool night)
{
    // This fixed grey serves day and night until a hint is stored; it is not derived from the
    // default text colour.
    return write_sp_util_detail::getColor(write_sp_util_detail::dayNight("sp_key_of_write_text_hint_color", night),
                                          0xFFBDBDBD);
}

Status WriteSpUtil::setTextHintColor(QRgb color, bool night)
{
    // Does not stamp by itself; when called from setTextColor(), the stamp that follows there
    // covers both writes.
    return write_sp_util_detail::setColor(write_sp_util_detail::dayNight("sp_key_of_write_text_hint_color", night),
                                          color);
}

QString WriteSpUtil::getBgPic(bool night)
{
    return RvSpUtil::getString(write_sp_util_detail::dayNight("sp_key_of_write_bg_pic", night));
}

Status WriteSpUtil::setBgPic(const QString& path, bool night)
{
    const QString key = write_sp_util_detail::dayNight("sp_key_of_write_bg_pic", night);
    // Only a null path removes the picture's key; an empty path that is not null is stored like
    // any other.
    if (path.isNull()) {
        const Status stamped = write_sp_util_detail::stamp();
        return write_sp_util_detail::firstFailure(RvSpUtil::remove(key), stamped);
    }
    return written(RvSpUtil::setString(key, path), kStamps);
}

QString WriteSpUtil::getOnlineBgPic(bool night)
{
    return RvSpUtil::getString(write_sp_util_detail::dayNight("sp_key_of_write_bg_pic_online", night));
}

Status WriteSpUtil::setOnlineBgPic(const QString& url, bool night)
{
    // Kept under its own key and without a stamp, so setting the address neither changes the
    // picture path of setBgPic() nor counts as a settings change.
    return RvSpUtil::setString(write_sp_util_detail::dayNight("sp_key_of_write_bg_pic_online", night), url);
}

QString WriteSpUtil::getDefBgPic()
{
    // One key serves both modes, unlike the two picture getters above.
    return RvSpUtil::getString(QStringLiteral("sp_key_of_def_bg_pic"));
}

bool WriteSpUtil::isLastOpenGangFloat()
{
    // Reads as true until a value has been stored.
    return RvSpUtil::getBool(QStringLiteral("sp_key_of_last_open_gang_float"), true);
}

bool WriteSpUtil::isAutoShowKeyboard()
{
    return RvSpUtil::getBool(QStringLiteral("sp_key_of_auto_show_keyboard"), true);
}
