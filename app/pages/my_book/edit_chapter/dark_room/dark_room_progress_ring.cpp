/*
 * Shows the controller's black house percentage as a ring with a tooltip. Changes of the
 * percentage arrive through a watch and repaint value, colour and tooltip, while visibility is
 * settled only in refresh(), which has to be called when the mode changes.
 */
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_progress_ring.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_text.h"
#include "app/utils/theme_utils.h"

DarkRoomProgressRing::DarkRoomProgressRing(EditChapterController& controller, QWidget* parent)
    : CircleProgressView(0, Qt::black, QColor::fromRgba(0xFF999999), parent), _controller(controller)
{
    setObjectName(QStringLiteral("darkRoomRing"));
    setFixedSize(kSize, kSize);
    controller.state.blackHousePercent.watch(this, [this] { showPercent(); });
    refresh();
}

void DarkRoomProgressRing::refresh()
{
    setVisible(_controller.isBlackHouse());
    showPercent();
}

void DarkRoomProgressRing::showPercent()
{
    const double percent = _controller.state.blackHousePercent();
    setValue(percent);
    // The accent colour starts at 100; 99.9 is still black.
    setProgressColor(percent >= 100 ? QColor::fromRgba(ThemeUtils::getLightColor()) : QColor(Qt::black));
    setToolTip(EditChapterStatusText::blackHouseTooltip(percent));
}
