#pragma once
// The Tarro ranking's logic: asks the server once per opening for the top 50 and keeps the rows
// and the user's own row (the one marked isMe). It reads only; nothing is stored locally.
// Not registered by type: the page starts it and disposes it when it closes.
#include "app/network/entity/get_tarro_ranking_entity.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>
#include <optional>

struct TarroRankingState {
    QList<GetTarroRankingEntity> rows;
    // The row marked isMe; none until a list has such a row.
    std::optional<GetTarroRankingEntity> mine;
};

class TarroRankingController : public RvPageController {
    Q_OBJECT
public:
    // The most rows shown: the server's list is a top 50.
    static constexpr int kMaxRows = 50;

    explicit TarroRankingController(QObject* parent = nullptr);

    TarroRankingState state;

    // Requests the list (overlay at once); a successful answer replaces the rows (an absent list
    // counts as empty), takes the last row marked isMe as mine (kept when none is marked) and
    // rebuilds. Other answers change nothing.
    void refreshData();
    // Applies a successful answer's list as refreshData does.
    void applyRows(const QList<GetTarroRankingEntity>& rows);

    // The footer's right text: "未上榜" without a row of mine, else "第" + its sortIndex
    // ("-" when absent) + "名".
    QString myPlaceText() const;

protected:
    void onInit() override;
};
