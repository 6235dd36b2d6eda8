#pragma once
// The dark room's start dialog "小黑屋模式": a notice of what the room does and costs, then two
// form rows, the lock mode ("lockStyle", a radio of the three modes) and the target ("lockTarget",
// digits only, capped by the mode). The rows start from the last room that was opened; a stored
// target that is no whole number starts the field empty. Choosing another mode gives the target
// field that mode's hint, cap and unit and clears what was typed.
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <QWidget>
#include <functional>
#include <optional>

class DarkRoomStartDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("小黑屋模式");
    static inline const QString kModeId = QStringLiteral("lockStyle");
    static inline const QString kTargetId = QStringLiteral("lockTarget");
    static inline const QString kLastModeKey = QStringLiteral("black_house_last_lock_style");
    static inline const QString kLastTargetKey = QStringLiteral("black_house_last_lock_qty");
    // The words of the notice drawn in the accent colour.
    static inline const QString kNoticeHighlight = QStringLiteral("全屏显示且无法退出，直到您完成预设的写作目标");
    static QString noticeText(qint64 cachedTarroFood);

    // The two rows, preset to the last mode and target stored in the preferences.
    static RvFormEntities buildForm();
    // The target row takes the mode's hint, cap and unit; `keepValue` false clears its text.
    static void applyMode(RvFormEntity& target, qint64 mode, bool keepValue);
    // The chosen radio value ("0" when none) and the typed target.
    static QString modeValue(const RvFormEntities& form);
    static QString targetText(const RvFormEntities& form);

    // Shows the dialog as wide as `windowWidth` but at most 500. "开始" hands the two values to
    // `onStart`, which answers whether the room starts; only then the dialog closes.
    static void show(qint64 cachedTarroFood, double windowWidth,
                     std::function<bool(const QString& mode, const QString& target)> onStart);

    DarkRoomStartDialog(qint64 cachedTarroFood, RvFormEntities form, QWidget* parent = nullptr);
    const RvFormEntities& form() const { return _form; }

private:
    RvFormEntities _form;
};
