/*
 * Turns values the editor already holds into display strings; nothing here changes the state it
 * reads. The status bar is put together in one pass, each item joining the text only if its switch
 * is on. The two progress tooltips differ in number form: one prints a whole number, the other
 * goes through shortestDecimal.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_status_text.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_state.h"

#include <QLocale>

namespace EditChapterStatusText {

QString statusBar(const EditChapterState& state, qint64 curTimeCharQty, qint64 curTimeTextQty)
{
    if (!state.chapter)
        return {};
    // Every switch used by an add call below must also be listed here; otherwise an item that is
    // the only one switched on would give an empty bar.
    const bool anySwitch = state.showBookQty || state.showChapterQty || state.showCurTimeQty || state.showTodayQty
                           || state.showStopDuration || state.showActiveDuration || state.showIdleDuration
                           || state.showSpeed || state.showFee;
    const bool outline = state.chapter->isGang;
    if (!anySwitch || (outline && !state.showChapterQty))
        return {};

    static const QString gap = QStringLiteral("    ");
    QString text;
    // The gap follows each shown item, the last one included, so a non-empty text ends in four
    // spaces.
    const auto add = [&](bool shown, const QString& label, const QString& value) {
        if (shown)
            text += label + value + gap;
    };
    // Only the chapter's own count is shown for an outline item.
    const bool chapterOnly = !outline;
    add(chapterOnly && state.showBookQty, QStringLiteral("全书："), state.bookQtyText());
    // With a selection the item reads selection count, slash, chapter count; without one, the
    // chapter count alone.
    const QString& selection = state.selectionQtyText();
    add(state.showChapterQty, QStringLiteral("本文："),
        selection.isEmpty() ? state.chapterQtyText() : selection + QStringLiteral("/") + state.chapterQtyText());
    add(chapterOnly && state.showCurTimeQty, QStringLiteral("本次："),
        QString::number(state.countType == 1 ? curTimeCharQty : curTimeTextQty) + QStringLiteral("字"));
    add(chapterOnly && state.showTodayQty, QStringLiteral("今日："), state.todayQtyText());
    add(chapterOnly && state.showStopDuration, QStringLiteral("停留时长："), state.stayDurationText());
    add(chapterOnly && state.showActiveDuration, QStringLiteral("活跃时长："), state.activeDurationText());
    add(chapterOnly && state.showIdleDuration, QStringLiteral("空闲时长："), state.idleDurationText());
    add(chapterOnly && state.showSpeed, QStringLiteral("码字速度："),
        state.speedHour ? state.speedHourText() : state.speedMinuteText());
    add(chapterOnly && state.showFee, QStringLiteral("预估稿费："), state.feeText());
    return text;
}

QString saveText(bool dirty)
{
    return dirty ? QStringLiteral("待保存") : QStringLiteral("已保存");
}

QString chapterProgressTooltip(qint64 percent)
{
    return QStringLiteral("本章码字进度：") + QString::number(percent) + QStringLiteral("%");
}

QString blackHouseTooltip(double percent)
{
    return QStringLiteral("小黑屋进度：") + shortestDecimal(percent) + QStringLiteral("%");
}

QString shortestDecimal(double value)
{
    // QLocale::FloatingPointShortest gives the shortest text that reads back as the same double.
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    // The C locale guarantees a point as separator, which this test relies on: 50 prints as "50"
    // and becomes "50.0", while 12.5 is left alone.
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace EditChapterStatusText
