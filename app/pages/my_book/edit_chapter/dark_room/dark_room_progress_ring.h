#pragma once
// The dark room's progress ring among the editor's title-bar status items: present while the room
// holds, it follows the room's percent by itself, turns to the accent colour once the target is
// reached, and names the exact percent in its tooltip.
#include "app/widgets/circle_progress_view.h"

class EditChapterController;

class DarkRoomProgressRing : public CircleProgressView {
    Q_OBJECT
public:
    static constexpr int kSize = 16;
    explicit DarkRoomProgressRing(EditChapterController& controller, QWidget* parent = nullptr);

    // Present or not, at a rebuild.
    void refresh();

private:
    void showPercent();

    EditChapterController& _controller;
};
