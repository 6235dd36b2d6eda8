// The editor controller's copies of the format, theme, status-bar and tool preferences. Each
// operation re-reads its preferences; the settings panels call it after they stored a change.
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/extention/extension.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_formatter_env.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QFileInfo>
#include <QPointer>

void EditChapterController::initFormat(bool needCal)
{
    state.fontSize = WriteSpUtil::getFontSizeEdit();
    state.lineSpacing = WriteSpUtil::getLineSpacing();
    state.charSpacing = WriteSpUtil::getCharSpacing();
    state.paddingLeft = WriteSpUtil::getPaddingHorizontalLeftEdit();
    state.paddingRight = WriteSpUtil::getPaddingHorizontalRightEdit();
    state.hideTitle = WriteSpUtil::getHideTitle();
    state.titleCenter = WriteSpUtil::getTitleGravityCenter();
    state.contentCenter = WriteSpUtil::getContentGravityCenter();
    state.contentJustify = WriteSpUtil::getContentGravityJustify();
    state.gridLineEnable = WriteSpUtil::getGridLineEnable();
    state.attentionMode = WriteSpUtil::getAttentionModeEnable();
    state.attentionLine = WriteSpUtil::getAttentionLine();
    state.editorWidthPercent = WriteSpUtil::getEditorWidthPercent();
    state.autoScrollPercent = WriteSpUtil::getEditorAutoScrollPercent();
    state.gapLineType = WriteSpUtil::getGapLineType();
    state.gapLineOpacity = WriteSpUtil::getGapLineOpacity();
    state.boldText = WriteSpUtil::isBoldText();
    // The match boxes and attention lines follow the new layout once the page has laid it out.
    if (needCal)
        afterNextFrame([this] { calculateData(); });
}

void EditChapterController::initTheme(bool isFirst)
{
    const bool night = isNightMode ? isNightMode() : ThemeUtils::isDarkMode();
    state.textColor = QColor::fromRgba(WriteSpUtil::getTextColor(night));
    state.hintColor = ThemeUtils::withOpacity(*state.textColor, 0.6);
    state.bgColor = QColor::fromRgba(WriteSpUtil::getBgColor(night));
    const QString online = WriteSpUtil::getOnlineBgPic(night);
    state.onlinePicRatios.reset();
    if (!online.isEmpty()) {
        state.bgPic = online;
        state.bgPicAlpha = WriteSpUtil::getBgPicAlpha();
        const QString suffix = night ? QStringLiteral("Dark") : QStringLiteral("Light");
        state.onlinePicRatios = std::pair(RvSpUtil::getDouble(QStringLiteral("leftOnlinePicRatio") + suffix, 0.1875),
                                          RvSpUtil::getDouble(QStringLiteral("rightOnlinePicRatio") + suffix, 0.1875));
    } else {
        // A path stored on another device is found again by its file name; a name that would
        // leave the picture folders ("..") counts as none.
        const std::optional<QString> name = StringExt::plainFileName(StringExt::fileName(WriteSpUtil::getBgPic(night)));
        if (!name) {
            state.bgPic.reset();
        } else {
            QString path = Global::getBgPicPath() + *name;
            if (!QFileInfo::exists(path))
                path = Global::getCoverImagePath() + *name;
            state.bgPic = path;
        }
        state.bgPicAlpha = WriteSpUtil::getBgPicAlpha();
    }
    updateBiaoJi();
    update();
    // An online picture gives the side bars their share of the window: once after the first frame
    // while both bars are open, and at once after a change of the theme settings.
    if (const auto ratios = state.onlinePicRatios; ratios && applySideBarRatios) {
        if (isFirst) {
            QPointer<EditChapterController> self(this);
            afterNextFrame([self, ratios] {
                if (self && self->applySideBarRatios && self->state.onlinePicRatios == ratios)
                    self->applySideBarRatios(*ratios, true);
            });
        } else {
            applySideBarRatios(*ratios, false);
        }
    }
}

void EditChapterController::updateInfoFontSize(bool rebuild)
{
    state.infoFontSize = WriteSpUtil::getFontSizeInfo();
    if (rebuild)
        update();
}

void EditChapterController::updateRuntimeDataVisible(bool needUpdate)
{
    state.showBookQty = WriteSpUtil::isShowBookQty();
    state.showChapterQty = WriteSpUtil::isShowCurChapterQty();
    state.showCurTimeQty = WriteSpUtil::isShowCurTimeQty();
    state.showTodayQty = WriteSpUtil::isShowTodayQty();
    state.showStopDuration = WriteSpUtil::isShowStopDuration();
    state.showActiveDuration = WriteSpUtil::isShowActiveDuration();
    state.showIdleDuration = WriteSpUtil::isShowIdleDuration();
    state.showFee = WriteSpUtil::isShowFee();
    state.showSpeed = WriteSpUtil::isShowSpeed();
    state.speedHour = WriteSpUtil::isSpeedHour();
    state.showProgress = WriteSpUtil::isShowProgress();
    state.showSysTime = WriteSpUtil::isShowSysTime();
    state.feePrice = WriteSpUtil::getFeePrice();
    state.chapterTargetQty = WriteSpUtil::getChapterTargetQty();
    _app.typing.copyCountEnable = WriteSpUtil::getCopyCountEnable();
    countBookOrTodayQty();
    if (needUpdate) {
        // The live counts are the content's counts: no recount of the chapter is needed.
        updateTextQty(_liveChars, _liveWords);
        update();
    } else if (state.chapter) {
        // At open the chapter is not recounted, but the figures worked out from its stored count
        // take the stored price and target, not the state's initial ones.
        updateTextQty(state.chapterQty, state.chapterQty);
    }
}

void EditChapterController::updateIndicatorVisible()
{
    state.hideSaveIndicator = WriteSpUtil::isHideSaveIndicator();
    update();
}

void EditChapterController::initOther()
{
    state.countType = int(WriteSpUtil::getTextCountShowType());
    updateTextQty(_liveChars, _liveWords);
    update();
}

void EditChapterController::initToolData()
{
    state.toolsEnable = WriteSpUtil::getToolsEnable();
    loadPhrases();
}

void EditChapterController::updateReplaceRules()
{
    auto rules = AutoReplaceDao::getAllEnabled();
    if (!rules.ok()) {
        qWarning("auto-replace rules: %s", qPrintable(rules.error()));
        return;
    }
    state.replaceRules = rules.value();
    QList<AutoReplaceRule> typed;
    typed.reserve(state.replaceRules.size());
    for (const AutoReplaceBox& rule : state.replaceRules)
        typed.append({rule.contentA, rule.contentB, int(rule.cursorIndex)});
    _env->setRules(std::move(typed));
}
