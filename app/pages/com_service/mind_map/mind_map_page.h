#pragma once
// The page of one mind map: a head bar with the map's title, the toggle between the canvas
// ("思维导图") and the outline ("预览模式"), and the buttons for centring, the default styles, the
// help and the more menu (picture export, copy as text; restore and delete for good when opened
// from the recycle bin); below it the canvas, where nodes are added, edited, styled, dragged and
// deleted, or the outline. The default-style panel slides in from the right. Opened from the
// recycle bin the canvas only pans and zooms. Embedded in the editor's side tab (a map and a colour
// given) the bar is transparent in the panel's colour and its back button runs the given action.
#include "app/pages/com_service/mind_map/mind_map_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class MindMapCanvasEditor;
class MindMapOutlineView;
class MindMapSettingView;
class MindMapView;
class QStackedWidget;
class RvHeadBar;
class VnScaffold;
class VnSingleToggleButtons;
struct RvPopMenuItemData;

class MindMapPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<MindMapBox> map; // given when embedded
        bool fromTrash = false;
        std::function<void()> back;
        std::optional<QColor> colour;
    };
    // The route's page: "map" and "fromTrash" from the route's arguments.
    static MindMapPage* fromRoute();

    // A controller may be given (tests); else one is made for the options' map, or the route's.
    explicit MindMapPage(Options options, MindMapController* controller = nullptr, QWidget* parent = nullptr);
    ~MindMapPage() override;

    MindMapController* controller() const { return _controller; }
    bool isEmbedded() const { return _options.map.has_value(); }
    // The canvas while mode 0 shows one.
    MindMapView* canvas() const { return _canvas; }
    MindMapCanvasEditor* canvasEditor() const { return _editor; }
    MindMapOutlineView* outline() const { return _outline; }
    MindMapSettingView* settingView() const { return _setting; }
    VnScaffold* scaffold() const { return _scaffold; }
    RvHeadBar* headBar() const { return _headBar; }
    VnSingleToggleButtons* modeToggle() const { return _toggle; }
    // The head bar's buttons as shown now, by tooltip.
    QStringList headButtons() const { return _headButtons; }
    // The more menu's entries as shown now.
    QList<RvPopMenuItemData> moreEntries() const;
    void chooseMore(const QString& key);

    // The preview's edit and delete of a node.
    void editNode(const MindMapController::NodePtr& node);
    void deleteNode(const MindMapController::NodePtr& node);

private:
    void refresh();
    void rebuildHeadBar();
    void showBody();
    MindMapView* makeCanvas();

    Options _options;
    MindMapController* _controller;
    VnScaffold* _scaffold = nullptr;
    QWidget* _headSlot = nullptr;
    RvHeadBar* _headBar = nullptr;
    VnSingleToggleButtons* _toggle = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _empty = nullptr;
    MindMapView* _canvas = nullptr;
    MindMapCanvasEditor* _editor = nullptr;
    MindMapOutlineView* _outline = nullptr;
    MindMapSettingView* _setting = nullptr;
    // What the shown canvas was made for: a new root or a new centre request lays it out again.
    MindMapController::NodePtr _shownRoot;
    qint64 _shownVersion = 0;
    int _shownMode = -1;
    QStringList _headButtons;
};
