#pragma once
// The daily-tasks page's logic: today's day record and the pet state from the server, which task is
// finished (by the day record) and which is claimed today (by the server's finish times), and the
// claim by hand. Nothing is stored here: a claim by hand only asks the server and reloads.
#include "app/database/tables/write_day_record_box.h"
#include "app/pages/com_service/name_helper/entity/tarro_level_result.h"
#include "lumenkit/page/rv_page_controller.h"

#include <optional>

struct DailyTaskState {
    WriteDayRecordBox today;
    // The last pet state the server gave; none until the first answer.
    std::optional<TarroLevelResult> tarro;
};

class DailyTaskController : public RvPageController {
    Q_OBJECT
public:
    explicit DailyTaskController(QObject* parent = nullptr);

    DailyTaskState state;

    // Reads today's record again and asks the server for the pet state (overlay at once).
    void getTarroLevel();
    // Claims task i (1 … 5) with overlay and error toast; a success reloads the pet state.
    void finishTask(int i);
    // The task button: a toast when the task is not finished or already claimed today, else the
    // claim.
    void onTaskButton(int i);

    bool isFinished(int i) const;
    bool isClaimed(int i) const;
    // "今日章节码字：… 当前鱼粮：…g".
    QString summaryText() const;

protected:
    void onInit() override;

private:
    void readToday();
};
