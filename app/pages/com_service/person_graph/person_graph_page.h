#pragma once
// The relation-graph editor "/PersonGraphPage": a head bar with the graph's name, "定位到中心点"
// and, as a full page, the menu "更多操作" (snapping on or off, export as a picture, the help; from
// the recycle bin only restore and delete for good), over the canvas. Persons are added with a
// right click on empty canvas, edited with a left click, dragged with the left button; links are
// drawn from a right-clicked person to a clicked one and edited with a left click. There is no save
// button: dialogs store when confirmed and moves 300 ms after the last one.
//
// Inside the editor's side panel (a text colour given) the bar is transparent in that colour, has
// no menu, and its back button runs the given action.
#include "app/pages/com_service/person_graph/person_graph_controller.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "lumenkit/widgets/appbar/rv_head_button.h"
class PersonGraphCanvas;
class QBoxLayout;

class PersonGraphPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<RelationBox> relation;
        bool fromTrash = false;
        std::optional<QColor> panelTextColor;
        std::function<void()> onBack;
    };
    // The route's page: "relation" and "fromTrash" from the route's arguments.
    static PersonGraphPage* fromRoute();

    explicit PersonGraphPage(Options options, QWidget* parent = nullptr);
    ~PersonGraphPage() override;

    PersonGraphController* controller() const { return _controller; }
    PersonGraphCanvas* canvas() const { return _canvas; }
    // The menu's entries as they stand (none in the side panel).
    QList<RvPopMenuItemData> moreEntries() const;
    void chooseMore(int value);
    void centre();

private:
    void buildHead();

    Options _options;
    PersonGraphController* _controller;
    QBoxLayout* _column = nullptr;
    QWidget* _head = nullptr;
    PersonGraphCanvas* _canvas = nullptr;
};
