/*
 * Builds the page of one mind map and keeps it in step with its controller. The constructor hands
 * the controller the callbacks it needs from the interface (closing, layout, settings, picture
 * drawing), then each updated signal runs refresh(), which rebuilds the head bar on a mode change
 * and picks the empty view, the canvas or the outline. User actions travel the other way, from
 * buttons, canvas and dialogs into controller calls. The canvas exists only in canvas mode,
 * whereas the outline is made once and kept. Callbacks that may outlive their target hold it
 * through QPointer and check it first.
 */
#include "app/pages/com_service/mind_map/mind_map_page.h"

#include "app/pages/com_service/mind_map/mind_map_canvas_editor.h"
#include "app/pages/com_service/mind_map/mind_map_node_dialogs.h"
#include "app/pages/com_service/mind_map/mind_map_outline.h"
#include "app/pages/com_service/mind_map/mind_map_setting_view.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/head_more_menu.h"
#include "app/widgets/off_screen_render.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "platform/state/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace mind_map_page_cpp {

QColor pageColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().pageBgColor.value_or(0xFFF5F5F5));
}

QLabel* segmentLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(12, 0, 12, 0);
    return label;
}

} // namespace mind_map_page_cpp

using namespace mind_map_page_cpp;

// The route's map goes to the controller and not into the options: isEmbedded() is decided by
// options.map alone, so filling it here would give the page the side panel's look.
MindMapPage* MindMapPage::fromRoute()
{
    const auto map = RouteEx::getArg<MindMapBox>(RouteMap::argMap);
    const bool fromTrash = RouteEx::getArg<bool>(RouteMap::argFromTrash).value_or(false);
    Options options;
    options.fromTrash = fromTrash;
    return new MindMapPage(options, new MindMapController(map, fromTrash));
}

MindMapPage::MindMapPage(Options options, MindMapController* controller, QWidget* parent)
    : QWidget(parent), _options(std::move(options)),
      _controller(controller ? controller : new MindMapController(_options.map, _options.fromTrash))
{
    setObjectName(u"mindMapPage"_s);
    // The page becomes the controller's parent and thereby its owner, also of one passed in by the
    // caller.
    _controller->setParent(this);
    // The two settings flow in opposite directions: a map in the options replaces the
    // controller's, while fromTrash is taken from the controller's state and overrides the option.
    // With a given controller, its fromTrash therefore decides.
    if (_options.map)
        _controller->state.map = _options.map;
    _options.fromTrash = _controller->state.fromTrash;

    QPointer<MindMapPage> self(this);
    // With a back action given, that action alone runs and the result is dropped; otherwise the
    // navigator closes the page and passes the result on.
    _controller->closePage = [self](bool result) {
        if (!self)
            return;
        if (self->_options.back)
            self->_options.back();
        else
            platform::state::Navigator::back(self, result);
    };
    // Does nothing in preview mode, where there is no canvas. Callers that change the tree also
    // call update() so that the outline follows.
    _controller->relayout = [self] {
        if (self && self->_canvas)
            self->_canvas->layoutRoot(false);
    };
    _controller->openSettings = [self] {
        if (self && self->_scaffold)
            self->_scaffold->openEndDrawer();
    };
    // Works on the exportRect member, the same field the render canvas below is told to use, so
    // the picture's geometry is kept apart from the canvas on the page.
    _controller->drawing.layout = [](const MindMapController::NodePtr& root) {
        const MindMapTextMeasurer measurer;
        MindMapLayout::layoutRoot(root, QPointF(0, 0), measurer, &MindMapNodeBox::exportRect);
    };
    _controller->drawing.render = [](const MindMapController::NodePtr& root, const MindMapExport::Plan& plan,
                                     QObject* context, MindMapExport::Drawing::Done done) {
        // The map at the plan's scale, centred in a box of the page colour. The canvas takes the
        // whole box, so the margin of 20 × scale is the same on each side and the outer boxes'
        // borders are not clipped at the canvas's edge. The box lives as long as the answer.
        auto box = std::make_shared<QWidget>();
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, pageColor());
        box->setPalette(palette);
        auto* layout = new QVBoxLayout(box.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* canvas = new MindMapView;
        canvas->setEditable(false);
        canvas->setRectField(&MindMapNodeBox::exportRect);
        canvas->setViewScale(plan.scale);
        canvas->setRoot(root);
        layout->addWidget(canvas);
        // The completion callback holds a copy of the shared pointer, which keeps the box and its
        // canvas alive after this function returns. A failed render is passed on as an error, a
        // successful one as its image.
        OffScreenRender::render(box.get(), plan.size(), plan.pixelRatio, context,
                                [box, done = std::move(done)](platform::Result<OffScreenRender::Rendered> rendered) {
                                    if (!rendered.ok())
                                        return done(platform::Error{rendered.error()});
                                    done(std::move(rendered).value().image);
                                });
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A lasting container for the head bar: the scaffold keeps this widget while rebuildHeadBar()
    // swaps the bar inside it.
    _headSlot = new QWidget;
    auto* headLayout = new QVBoxLayout(_headSlot);
    headLayout->setContentsMargins(0, 0, 0, 0);
    _body = new QStackedWidget;
    _empty = new RvEmptyView;
    _body->addWidget(_empty);
    // The first action closes the drawer, the second redraws the canvas after a change of default
    // styles. _scaffold is still null here; it is read only when the action runs.
    _setting = new MindMapSettingView(
        [self] {
            if (self)
                self->_scaffold->closeEndDrawer();
        },
        [self] {
            if (self && self->_canvas)
                self->_canvas->updateAll();
        });
    VnScaffoldOptions scaffold;
    scaffold.headBar = _headSlot;
    scaffold.body = _body;
    scaffold.endDrawer = _setting;
    if (isEmbedded())
        scaffold.backgroundColor = QColor(Qt::transparent);
    _scaffold = new VnScaffold(scaffold);
    column->addWidget(_scaffold);

    // Connected before start(), so an update signalled while starting is not missed. The refresh()
    // in between gives the page a head bar and a body for the initial state.
    connect(_controller, &platform::state::Controller::updated, this, &MindMapPage::refresh);
    refresh();
    _controller->start();
}

// The controller is a child object and would otherwise be deleted only by the base class
// destructor, when this page's own members are already gone.
MindMapPage::~MindMapPage()
{
    // The waiting saves are made while the tree is still whole.
    _controller->dispose();
}

void MindMapPage::refresh()
{
    // Only the first call and a change of mode rebuild the bar. Whatever else the bar takes from
    // the state, such as the title, is read at that moment and stays until the next rebuild.
    if (_shownMode != _controller->state.mode || !_headBar)
        rebuildHeadBar();
    showBody();
}

void MindMapPage::rebuildHeadBar()
{
    const MindMapState& state = _controller->state;
    const bool embedded = isEmbedded();
    const QColor ink = _options.colour.value_or(Qt::white);
    QPointer<MindMapController> c(_controller);

    VnToggleStyle style;
    style.borderColor = embedded ? ink : state.borderTextColor();
    style.textColor = style.borderColor;
    style.selectedBgColor = style.borderColor;
    // The selected segment is filled with the border colour, so its text needs a contrast: black
    // on a white ink, white on any other ink. Outside the panel the state's background colour is
    // used.
    style.selectedTextColor = embedded ? (ink == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white))
                                       : state.bgColor();
    style.fontSize = embedded ? 13 : 14;
    // The order of the labels fixes the mode numbers: index 0 is the canvas, index 1 the preview.
    _toggle = new VnSingleToggleButtons(state.mode, style,
                                        {segmentLabel(u"思维导图"_s), segmentLabel(u"预览模式"_s)}, [c](int index) {
                                            if (c)
                                                c->updateDateMode(index);
                                        });
    _toggle->setFixedHeight(30);

    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(embedded ? 0 : 12, 0, 0, 0);
    if (!embedded) {
        auto* name = new QLabel(_controller->title());
        name->setTextFormat(Qt::PlainText);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        name->setPalette(palette);
        QFont font = name->font();
        font.setPixelSize(16);
        name->setFont(font);
        titleRow->addWidget(name, 1);
    } else {
        titleRow->addStretch(1);
    }
    titleRow->addWidget(_toggle);
    titleRow->addStretch(1);

    RvHeadBarOptions head;
    head.titleWidget = title;
    if (embedded)
        head_more_menu::panelLook(head, ink);
    if (embedded && _options.back)
        head.onBack = _options.back;

    QList<QWidget*> actions;
    _headButtons.clear();
    // Adds a button and records its tooltip together, so headButtons() matches what is shown. The
    // helper captures by reference and must not leave this function; the button's own callback
    // copies c and run because it is called later.
    auto icon = [&](const QString& asset, const QString& tip, std::function<void(MindMapController&)> run) {
        _headButtons.append(tip);
        actions.append(new RvHeadButton(RvHeadButtonType::icon, new VnSvgImage(asset, ink, 24),
                                        [c, run] {
                                            if (c)
                                                run(*c);
                                        },
                                        tip));
    };
    const bool canvasMode = state.mode == 0;
    if (canvasMode)
        icon(u"assets/images/svg/ic_svg_location.svg"_s, u"定位中心位置"_s, [](MindMapController& m) { m.locationCenter(); });
    if (!embedded && canvasMode && !state.fromTrash) {
        icon(u"assets/images/svg/iv_svg_setting.svg"_s, u"设置"_s, [](MindMapController& m) { m.showSetting(); });
        icon(u"assets/images/svg/iv_svg_question.svg"_s, u"操作说明"_s, [](MindMapController& m) { m.showWhy(); });
    }
    // From the recycle bin the menu appears in both modes, since restoring and deleting must stay
    // reachable. Otherwise it needs the full page in canvas mode, so an embedded map that is not
    // from the bin has none.
    if ((!embedded && canvasMode) || state.fromTrash) {
        _headButtons.append(u"更多操作"_s);
        // The entries are computed now, not when the menu opens. They stay right because they
        // depend on the mode, and a mode change rebuilds the bar.
        actions.append(head_more_menu::button(this, moreEntries(), ink, 24, u"更多操作"_s,
                                              [this](const QString& key) { chooseMore(key); }));
    }
    head.actions = actions;

    delete _headBar;
    _headBar = new RvHeadBar(head);
    _headSlot->layout()->addWidget(_headBar);
    _shownMode = state.mode;
}

// The keys are those chooseMore() tests, so both must change together. A map on the canvas gets 0
// and 1; one from the recycle bin gets 1, 3 and 4 in either mode.
QList<RvPopMenuItemData> MindMapPage::moreEntries() const
{
    const MindMapState& state = _controller->state;
    QList<RvPopMenuItemData> entries;
    if (!state.fromTrash && state.mode == 0)
        head_more_menu::add(entries, u"导出为图片"_s, u"0"_s);
    head_more_menu::add(entries, u"复制为文本"_s, u"1"_s);
    if (state.fromTrash) {
        head_more_menu::add(entries, u"恢复"_s, u"3"_s);
        head_more_menu::add(entries, u"永久删除"_s, u"4"_s);
    }
    return entries;
}

void MindMapPage::chooseMore(const QString& key)
{
    if (key == u"0"_s)
        _controller->exportImg();
    else if (key == u"1"_s)
        _controller->copyToTxt();
    else if (key == u"3"_s)
        _controller->restoreTo();
    else if (key == u"4"_s)
        _controller->deleteForever();
}

// Changes reach the controller by two routes, the canvas's own signal and the editor's callback,
// and both end in delaySaveNode(). Deletions come through the editor only.
MindMapView* MindMapPage::makeCanvas()
{
    auto* canvas = new MindMapView;
    canvas->setObjectName(u"mindMapCanvas"_s);
    canvas->setEditable(!_controller->state.fromTrash);
    QPointer<MindMapController> c(_controller);
    connect(canvas, &MindMapView::nodeChanged, this, [c](const MindMapView::NodePtr& node, bool withChildren) {
        if (c)
            c->delaySaveNode(node, withChildren);
    });
    _editor = new MindMapCanvasEditor(canvas);
    _editor->onNodeChanged = [c](const MindMapController::NodePtr& node, bool withChildren) {
        if (c)
            c->delaySaveNode(node, withChildren);
    };
    _editor->onNodeDeleted = [c](const MindMapController::NodePtr& node) {
        if (c)
            c->delNode(node);
    };
    return canvas;
}

void MindMapPage::showBody()
{
    const MindMapState& state = _controller->state;
    // Without a tree there is nothing to lay out or list, so the empty view stands in until an
    // update brings a root.
    if (!state.root) {
        _body->setCurrentWidget(_empty);
        return;
    }
    if (state.mode == 1) {
        // Leaving the canvas disposes it; coming back makes a new one that centres the map.
        if (_canvas) {
            // Deletion waits for the event loop, but the pointers are cleared at once, so relayout
            // and the settings panel skip the canvas from here on.
            _body->removeWidget(_canvas);
            _canvas->deleteLater();
            _canvas = nullptr;
            _editor = nullptr;
        }
        if (!_outline) {
            _outline = new MindMapOutlineView(isEmbedded());
            QPointer<MindMapPage> self(this);
            _outline->onContextMenu = [self](const MindMapController::NodePtr& node, QPoint at) {
                if (!self)
                    return;
                // The menu actions hold the node by shared pointer, so it stays valid while the
                // menu is open even if the tree is replaced meanwhile.
                showRightPop(self->_outline->viewport(), at,
                             {{u"编辑"_s, menuIcon(u"edit"_s), [self, node] { if (self) self->editNode(node); }},
                              {u"删除"_s, menuIcon(u"delete"_s), [self, node] { if (self) self->deleteNode(node); }}});
            };
            _body->addWidget(_outline);
        }
        // Set on every refresh, not only for a new root: the model copies the visible nodes into a
        // list and would miss deletions otherwise. Open and closed groups survive because their
        // flags live in the nodes.
        _outline->setRoot(state.root);
        _body->setCurrentWidget(_outline);
        _shownRoot.reset();
        return;
    }
    if (!_canvas) {
        _canvas = makeCanvas();
        _body->addWidget(_canvas);
        _shownRoot.reset();
    }
    _body->setCurrentWidget(_canvas);
    // A different root is set anew; the same root with a new version, say 3 to 4, is only centred
    // again. If neither changed the canvas is left untouched, so an ordinary update does not move
    // the user's view.
    if (_shownRoot != state.root) {
        _shownRoot = state.root;
        _shownVersion = state.version;
        _canvas->setRoot(state.root);
    } else if (_shownVersion != state.version) {
        _shownVersion = state.version;
        _canvas->recenter();
    }
}

void MindMapPage::editNode(const MindMapController::NodePtr& node)
{
    if (!node)
        return;
    QPointer<MindMapPage> self(this);
    MindMapNodeDialogs::showEditDialog(node->content, false, [self, node](const QString& text) {
        if (!self)
            return;
        // The text must be in the node before the layout measures it and before the save is
        // queued. The closing update() refreshes the page, which refills the outline when that is
        // shown.
        node->content = text;
        if (self->_controller->relayout)
            self->_controller->relayout();
        self->_controller->delaySaveNode(node, false);
        self->_controller->update();
    });
}

void MindMapPage::deleteNode(const MindMapController::NodePtr& node)
{
    if (!node)
        return;
    QPointer<MindMapPage> self(this);
    MindMapNodeDialogs::confirmDelete([self, node] {
        if (!self)
            return;
        const auto parent = node->parent.lock();
        // The root has no parent and is thus not deleted here, even after the confirmation. The
        // parent is looked up only now, as the tree may have changed while the dialog was open.
        if (!parent)
            return;
        // The controller is told while the node still hangs in the tree; only then is it taken out
        // of its parent's list. removeAll compares shared pointers, so a sibling with equal text
        // is not affected. Layout and refresh come last and see the shortened list.
        self->_controller->delNode(node);
        parent->children.removeAll(node);
        if (self->_controller->relayout)
            self->_controller->relayout();
        self->_controller->update();
    });
}
