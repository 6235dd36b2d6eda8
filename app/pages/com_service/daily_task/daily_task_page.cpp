/*
 * Turns the controller's state into widgets: an empty view while there is no pet state, otherwise
 * the summary and one card for each task. A build makes new widgets from the state as it is then
 * and changes none in place. Presses go back to the controller, which decides between a toast and
 * a claim. The buttons carry numbered object names, by which taskButton() finds them in the
 * current view.
 */
#include "app/pages/com_service/daily_task/daily_task_page.h"

#include "app/pages/com_service/daily_task/daily_task_controller.h"
#include "app/pages/com_service/daily_task/daily_tasks.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_tag_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* plainLabel(const QString& text, int pixelSize, QRgb color, QFont::Weight weight = QFont::Normal)
{
    auto* label = RvDialogParts::label(text, pixelSize, QColor::fromRgba(color), weight, Qt::AlignLeft | Qt::AlignVCenter);
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // instead of shown as it stands.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Finished and claimed are read once, for the look of this item. The button passes on only the
// task number, and the controller checks both again at the press, so an item drawn a while ago
// cannot lead to a wrong claim request by itself.
QWidget* taskItem(DailyTaskController& controller, int i)
{
    const auto& theme = RvThemeManager::getCommonConfig();
    const DailyTasks::Task task = DailyTasks::task(i);
    const bool finished = controller.isFinished(i);
    const bool claimed = controller.isClaimed(i);

    auto* item = new QWidget;
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(plainLabel(task.title, 16, theme.mainTextColor.value_or(0xFF262626), QFont::Medium));
    // The finished colour is fixed and does not follow the theme; the unfinished one is the
    // theme's hint colour, with a grey when the theme sets none.
    const QColor tagColor = finished ? QColor(0xFF52C41A) : QColor::fromRgba(theme.hintTextColor.value_or(0xFFBFBFBF));
    head->addWidget(new RvTagView(finished ? u"已完成"_s : u"未完成"_s, tagColor, tagColor, 11.0));
    head->addStretch(1);
    // The button's callback may run when the controller is already gone; the guarded pointer makes
    // such a press do nothing.
    QPointer<DailyTaskController> c(&controller);
    auto* button = new VnSmallBtn(claimed ? u"已领取奖励"_s : u"领取奖励"_s, [c, i](bool) {
        if (c)
            c->onTaskButton(i);
    });
    // taskButton() builds the same name, for example "taskButton3" for task 3; change both
    // together.
    button->setObjectName(u"taskButton%1"_s.arg(i));
    // Full opacity is left to the one state in which a press claims: finished and not yet claimed.
    // The fading is for the eye alone, since the button must stay enabled for its press to reach
    // the controller. The button owns the effect once it is set.
    if (claimed || !finished) {
        auto* faded = new QGraphicsOpacityEffect(button);
        faded->setOpacity(0.6);
        button->setGraphicsEffect(faded);
    }
    head->addWidget(button);
    column->addLayout(head);
    column->addWidget(plainLabel(task.condition, 13, theme.contentTextColor.value_or(0xFF595959)));
    column->addWidget(plainLabel(task.reward, 13, theme.secondaryTextColor.value_or(0xFF8C8C8C)));
    return item;
}

} // namespace

DailyTaskPage::DailyTaskPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"dailyTaskPage"_s);
    _builder = RvPageBuilder<DailyTaskController>::fill(this, new DailyTaskController, true,
                                                        [this](DailyTaskController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

DailyTaskController* DailyTaskPage::controller() const
{
    // Valid because the constructor filled _builder with a builder of this controller type.
    return static_cast<RvPageBuilder<DailyTaskController>*>(_builder)->controller();
}

VnSmallBtn* DailyTaskPage::taskButton(int i) const
{
    // There may be no view yet, which also gives null. Ask again after a rebuild instead of
    // keeping the pointer, because buildView makes new buttons.
    QWidget* view = _builder->view();
    return view ? view->findChild<VnSmallBtn*>(u"taskButton%1"_s.arg(i)) : nullptr;
}

QWidget* DailyTaskPage::buildView(DailyTaskController& controller)
{
    const auto& theme = RvThemeManager::getCommonConfig();
    QWidget* body = nullptr;
    // The state is set by the first successful answer and not reset afterwards, so a first request
    // that fails leaves the empty view, while a later failure keeps the items already shown.
    if (!controller.state.tarro) {
        body = new RvEmptyView;
    } else {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 12);
        column->setSpacing(0);
        auto* summary = plainLabel(controller.summaryText(), 14, theme.mainTextColor.value_or(0xFF262626));
        summary->setContentsMargins(16, 12, 16, 0);
        column->addWidget(summary);
        // Tasks count from 1, as the controller and the task table expect; starting at 0 would
        // index before their arrays.
        for (int i = 1; i <= DailyTasks::kCount; ++i)
            column->addWidget(new VnCardView({taskItem(controller, i)}, 12, 0));
        column->addStretch(1);
        body = makePageScrollArea(content);
    }
    RvHeadBarOptions head;
    head.titleText = u"每日任务"_s;
    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = body;
    return new VnScaffold(options);
}
