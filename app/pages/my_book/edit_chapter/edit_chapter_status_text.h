#pragma once
// The texts of the editor's status items and status bar, worked out from the editor state alone so
// that every rule (which switch shows which item, outline items, selections, the forms of the
// tooltips) can be checked without a window. The widgets call these whenever a value they follow
// changes.
#include <QString>
#include <QtGlobal>

struct EditChapterState;

namespace EditChapterStatusText {

// The one-text status bar under the writing column; empty when the bar shows no text (no chapter,
// every switch off, or an outline item with the chapter count off). `curTimeCharQty` and
// `curTimeTextQty` are the counts typed since the editor opened.
QString statusBar(const EditChapterState& state, qint64 curTimeCharQty, qint64 curTimeTextQty);

// "待保存" while the main or floating chapter has unsaved changes, "已保存" otherwise.
QString saveText(bool dirty);

// "本章码字进度：" with the whole percentage, which may be above 100.
QString chapterProgressTooltip(qint64 percent);

// "小黑屋进度：" with the real percentage in its shortest exact form, at least one decimal.
QString blackHouseTooltip(double percent);

// A real number in its shortest form that reads back exactly, with at least one decimal
// (0.0, 12.5, 33.333333333333336).
QString shortestDecimal(double value);

} // namespace EditChapterStatusText
