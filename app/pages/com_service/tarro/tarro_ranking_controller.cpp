#include "app/pages/com_service/tarro/tarro_ranking_controller.h"

#include "app/network/api/user_api.h"

using namespace Qt::StringLiterals;

TarroRankingController::TarroRankingController(QObject* parent) : RvPageController(parent) {}

void TarroRankingController::onInit()
{
    RvPageController::onInit();
    refreshData();
}

void TarroRankingController::refreshData()
{
    UserApi::getTarroLevelTop50(this, [this](const ApiResponse<QList<GetTarroRankingEntity>>& answer) {
        // An answer that arrives while the page is closing has nothing left to show.
        if (isClosed() || !answer.isSuccess())
            return;
        applyRows(answer.data.value_or(QList<GetTarroRankingEntity>{}));
    });
}

void TarroRankingController::applyRows(const QList<GetTarroRankingEntity>& rows)
{
    for (const GetTarroRankingEntity& row : rows)
        if (row.isMe.value_or(0) == 1)
            state.mine = row;
    // The user's place is read from every row received; the list shows the top 50 only, so an
    // oversized answer cannot swell the page.
    state.rows = rows.mid(0, kMaxRows);
    update();
}

QString TarroRankingController::myPlaceText() const
{
    if (!state.mine)
        return u"未上榜"_s;
    const auto place = state.mine->sortIndex;
    return u"第"_s + (place ? QString::number(*place) : u"-"_s) + u"名"_s;
}
