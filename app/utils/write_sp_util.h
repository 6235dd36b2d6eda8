#pragma once
// The application's typed preference accessors: each bound to one fixed key (or a day/night pair),
// one type and one default. A getter returns the stored value or its default (never written back).
// Setters return the write's status; the setters of synced settings then stamp
// sp_key_of_setting_update_time with the current time, which backups use to decide whose settings
// are newer. Colours are 32-bit ARGB values; a null QString / std::nullopt removes a key.
#include "platform/core/result.h"

#include <QRgb>
#include <QString>
#include <optional>

class WriteSpUtil {
public:
    using Status = platform::Status;

    // ---- Storage, books and chapters --------------------------------------------------------
    // The storage folder with a trailing separator, created when it is the user's choice; the
    // Documents folder (not created) when none is chosen.
    static QString getSavePath();
    // A null path removes the choice (the Documents folder again).
    static Status setSavePath(const QString& path);
    // The storage folder the user chose, with a trailing separator, as stored; nothing is created.
    // Null when none is chosen.
    static QString chosenSavePath();
    static QString getAuthor();
    static Status setAuthor(const QString& author);
    static bool getBookOrderDesc();
    static Status setBookOrderDesc(bool desc);
    // 0 manual order, 1 chapter number, 2 creation time, 3 update time.
    static qint64 getChapterSortType();
    static Status setChapterSortType(qint64 type);
    static bool getHideBookHeader();
    static Status setHideBookHeader(bool hide);
    static bool isAutoOpenLastChapter();
    static Status setAutoOpenLastChapter(bool open);
    static qint64 getHistoryMaxQty();
    static Status setHistoryMaxQty(qint64 qty);

    // ---- Backup -------------------------------------------------------------------------------
    static qint64 getSettingUpdateTime();
    static Status setSettingUpdateTime(qint64 millis);
    static bool isBackupBgPic();
    static Status setBackupBgPic(bool backup);
    static bool isBackupCover();
    static Status setBackupCover(bool backup);

    // ---- App lock -----------------------------------------------------------------------------
    static QString getAppLockPwd();
    static Status setAppLockPwd(const QString& pwd);
    static bool getAutoAppLock();
    static Status setAutoAppLock(bool on);

    // ---- Editor page layout -----------------------------------------------------------------
    static double getFontSizeEdit();
    static Status setFontSizeEdit(double size);
    static double getLineSpacing();
    static Status setLineSpacing(double spacing);
    static double getCharSpacing();
    static Status setCharSpacing(double spacing);
    static double getPaddingHorizontalLeftEdit();
    static Status setPaddingHorizontalLeftEdit(double padding);
    static double getPaddingHorizontalRightEdit();
    static Status setPaddingHorizontalRightEdit(double padding);
    static double getEditorWidthPercent();
    static Status setEditorWidthPercent(double percent);
    static double getEditorAutoScrollPercent();
    static Status setEditorAutoScrollPercent(double percent);
    static bool isBoldText();
    static Status setBoldText(bool bold);
    // Centre, justify and first-line indent exclude each other: turning one on turns off the
    // ones it cannot stand with (justify turns off centre and indent; centre and indent turn off
    // justify).
    static bool getContentGravityCenter();
    static Status setContentGravityCenter(bool center);
    static bool getContentGravityJustify();
    static Status setContentGravityJustify(bool justify);
    static bool getTitleGravityCenter();
    static Status setTitleGravityCenter(bool center);
    static bool getHideTitle();
    static Status setHideTitle(bool hide);
    static bool isHighLightJuHao();
    static Status setHighLightJuHao(bool on);
    // "#AARRGGBB" as stored; none when not set.
    static QString getHighlightTalkColor();
    static Status setHighlightTalkColor(QRgb color);
    static bool getGridLineEnable();
    static Status setGridLineEnable(bool on);
    // 0 solid, 1 dashed.
    static qint64 getGapLineType();
    static Status setGapLineType(qint64 type);
    static double getGapLineOpacity();
    static Status setGapLineOpacity(double opacity);
    static bool getAttentionModeEnable();
    static Status setAttentionModeEnable(bool on);
    // false: the paragraph, true: the line.
    static bool getAttentionLine();
    static Status setAttentionLine(bool line);
    static bool getToolsEnable();
    static Status setToolsEnable(bool on);
    static double getFontSizeInfo();
    static Status setFontSizeInfo(double size);

    // ---- Live data line ---------------------------------------------------------------------
    static bool isShowBookQty();
    static Status setShowBookQty(bool show);
    static bool isShowCurChapterQty();
    static Status setShowCurChapterQty(bool show);
    static bool isShowCurTimeQty();
    static Status setShowCurTimeQty(bool show);
    static bool isShowTodayQty();
    static Status setShowTodayQty(bool show);
    static bool isShowStopDuration();
    static Status setShowStopDuration(bool show);
    static bool isShowActiveDuration();
    static Status setShowActiveDuration(bool show);
    static bool isShowIdleDuration();
    static Status setShowIdleDuration(bool show);
    static bool isShowSysTime();
    static Status setShowSysTime(bool show);
    static bool isShowSpeed();
    static Status setShowSpeed(bool show);
    static bool isSpeedHour();
    static Status setSpeedHour(bool hour);
    static bool isShowFee();
    static Status setShowFee(bool show);
    static double getFeePrice();
    static Status setFeePrice(double price);
    static bool isShowProgress();
    static Status setShowProgress(bool show);
    static qint64 getChapterTargetQty();
    static Status setChapterTargetQty(qint64 qty);

    // ---- One-key typesetting ------------------------------------------------------------------
    static bool isFormatIndent();
    static Status setFormatIndent(bool indent);
    static bool isAutoRemoveSpace();
    static Status setAutoRemoveSpace(bool remove);
    static bool isAutoChEnSpace();
    static Status setAutoChEnSpace(bool space);

    // ---- Input, counting, privacy and export ------------------------------------------------
    static bool getTtsEnable();
    static Status setTtsEnable(bool on);
    static bool isAutoJuHaoEnable();
    static Status setAutoJuHaoEnable(bool on);
    static bool isAutoFillDoubleChar();
    static Status setAutoFillDoubleChar(bool on);
    static bool isMaoAutoQuote();
    static Status setMaoAutoQuote(bool on);
    // The size above which Enter at the end of a chapter starts the next one (3500 when unset);
    // 0 turns the split off. A negative or unreadable stored size counts as the least size the
    // settings accept, kMinAutoChapterQty, rather than as the default or as "never".
    static constexpr qint64 kMinAutoChapterQty = 50;
    static qint64 getAutoChapterQty();
    static Status setAutoChapterQty(qint64 qty);
    // 1 characters with punctuation, 0 text characters.
    static qint64 getTextCountShowType();
    static Status setTextCountShowType(qint64 type);
    static bool getCopyCountEnable();
    static Status setCopyCountEnable(bool on);
    static bool getDeleteCountEnable();
    static Status setDeleteCountEnable(bool on);
    static bool getSafeModeEnable();
    static Status setSafeModeEnable(bool on);
    static bool isHideSaveIndicator();
    static Status setHideSaveIndicator(bool hide);
    static bool getExportWaterEnable();
    static Status setExportWaterEnable(bool on);
    static QString getExportWaterText();
    static Status setExportWaterText(const QString& text);

    // ---- Editor colours and background pictures (day/night pairs) -----------------------------
    static QRgb getBgColor(bool night);
    static Status setBgColor(std::optional<QRgb> color, bool night);
    static QRgb getTextColor(bool night);
    // Also stores the hint colour of the same mode: the same colour at 40 % opacity.
    static Status setTextColor(QRgb color, bool night);
    static QRgb getTextHintColor(bool night);
    static Status setTextHintColor(QRgb color, bool night);
    static QString getBgPic(bool night);
    // A null path removes the key (stamped as well).
    static Status setBgPic(const QString& path, bool night);
    static QString getOnlineBgPic(bool night);
    // A null url removes the key; never stamped.
    static Status setOnlineBgPic(const QString& url, bool night);
    static qint64 getBgPicAlpha();
    static Status setBgPicAlpha(qint64 alpha);
    static QString getDefBgPic();

    // ---- Kept for backups only ----------------------------------------------------------------
    static bool isLastOpenGangFloat();
    static bool isAutoShowKeyboard();

    // The default night text colour: a light grey that reads on the black night background.
    static constexpr QRgb kNightTextColor = 0xFFDDDDDD;
};
