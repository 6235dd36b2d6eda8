#pragma once
// The daily-tasks page ("/DailyTaskPage", head bar "每日任务"): until the pet state arrives only
// the empty view; then today's counts and food over the five task items, each with its finished tag
// and its claim button (never disabled: a press that cannot claim says why in a toast).
#include <QWidget>

class DailyTaskController;
class RvPageBuilderBase;
class VnSmallBtn;

class DailyTaskPage : public QWidget {
    Q_OBJECT
public:
    explicit DailyTaskPage(QWidget* parent = nullptr);

    DailyTaskController* controller() const;
    // The claim button of task i (1 … 5); none while the empty view shows.
    VnSmallBtn* taskButton(int i) const;

private:
    QWidget* buildView(DailyTaskController& controller);

    RvPageBuilderBase* _builder = nullptr;
};
