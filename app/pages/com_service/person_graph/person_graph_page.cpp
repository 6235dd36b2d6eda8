/*
 * Builds the editor's page: a head bar over the canvas, both working on one controller that the
 * page owns. Clicks in the bar and its menu become controller calls, and the controller's updated
 * signal repaints the canvas. The controller asks for the page to close through a callback, which
 * runs the panel's back action if there is one and otherwise navigates back. The head bar is built
 * anew when a menu text has to change, while the canvas stays for the life of the page.
 */
#include "app/pages/com_service/person_graph/person_graph_page.h"

#include "app/pages/com_service/person_graph/person_graph_canvas.h"
#include "app/router/route_map.h"
#include "app/widgets/head_more_menu.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Both arguments are optional: without a graph the page shows its general title, and without the
// trash flag it opens as a normal editor.
PersonGraphPage* PersonGraphPage::fromRoute()
{
    Options options;
    options.relation = RouteEx::getArg<RelationBox>(RouteMap::argRelation);
    options.fromTrash = RouteEx::getArg<bool>(RouteMap::argFromTrash).value_or(false);
    return new PersonGraphPage(options);
}

// The controller is created from _options, not from the parameter, which has been moved from by
// then. This depends on _options being declared before _controller in the class.
PersonGraphPage::PersonGraphPage(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)),
      _controller(new PersonGraphController(_options.relation, _options.fromTrash, this))
{
    setObjectName(u"personGraphPage"_s);
    QPointer<PersonGraphPage> self(this);
    _controller->closePage = [self](bool result) {
        if (!self)
            return;
        // Later on: the page may be closed from within its own button or dialog.
        QTimer::singleShot(0, self, [self, result] {
            if (!self)
                return;
            if (self->_options.onBack)
                self->_options.onBack();
            else
                platform::state::Navigator::back(self, result);
        });
    };
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // The head goes into the column before the canvas, which puts it on top; later calls swap the
    // bar in the same place.
    buildHead();
    _canvas = new PersonGraphCanvas(_controller);
    _column->addWidget(_canvas, 1);
    if (!_options.panelTextColor) {
        setAutoFillBackground(false);
    }
    connect(_controller, &platform::state::Controller::updated, _canvas, qOverload<>(&QWidget::update));
    // Started last, so that the close callback and the repaint connection are in place for
    // whatever the start sets off.
    _controller->start();
}

// The controller is a child of the page and is deleted only by the base class after this body, so
// it is still whole here.
PersonGraphPage::~PersonGraphPage()
{
    // Pending moves are stored now rather than by timers outliving the page.
    _controller->dispose();
}

// Used for the first build and for each later change. It reads the current options and menu
// entries afresh, so callers change the state first and then call it.
void PersonGraphPage::buildHead()
{
    QPointer<PersonGraphPage> self(this);
    const bool panel = _options.panelTextColor.has_value();
    const QColor ink = _options.panelTextColor.value_or(Qt::white);
    RvHeadBarOptions head;
    head.titleText = _options.relation ? _options.relation->name : u"角色关系图"_s;
    if (panel)
        head_more_menu::panelLook(head, ink);
    if (panel && _options.onBack)
        head.onBack = _options.onBack;
    QList<QWidget*> actions;
    actions.append(new RvHeadButton(RvHeadButtonType::icon,
                                    new VnSvgImage(u"assets/images/svg/ic_svg_location.svg"_s, ink, 20),
                                    [self] {
                                        if (self)
                                            self->centre();
                                    },
                                    u"定位到中心点"_s));
    if (!panel) {
        actions.append(head_more_menu::button(this, moreEntries(), Qt::white, 20, u"更多操作"_s,
                                              [this](const QString& key) { chooseMore(key.toInt()); }));
    }
    head.actions = actions;
    auto* bar = new RvHeadBar(head);
    if (_head) {
        // The old bar is deleted later rather than at once, since the call may come from something
        // that bar is still handling.
        _column->replaceWidget(_head, bar);
        _head->deleteLater();
    } else {
        _column->addWidget(bar);
    }
    _head = bar;
}

// The numbers are the keys that chooseMore switches on, so the two must change together. They do
// not follow the order shown: snapping comes first in the menu but has the value 2.
QList<RvPopMenuItemData> PersonGraphPage::moreEntries() const
{
    QList<RvPopMenuItemData> entries;
    auto add = [&entries](const QString& text, int value) { head_more_menu::add(entries, text, QString::number(value)); };
    if (_options.panelTextColor)
        return entries;
    if (_options.fromTrash) {
        add(u"恢复"_s, 3);
        add(u"永久删除"_s, 4);
    } else {
        add(_controller->state.snapEnabled ? u"关闭节点吸附对齐"_s : u"打开节点吸附对齐"_s, 2);
        add(u"导出为图片"_s, 0);
        add(u"操作说明"_s, 1);
    }
    return entries;
}

void PersonGraphPage::chooseMore(int value)
{
    switch (value) {
    case 0:
        _controller->exportImg();
        break;
    case 1:
        _controller->showOptDesc();
        break;
    case 2:
        _controller->toggleSnap();
        // The entry's text follows.
        QTimer::singleShot(0, this, [self = QPointer<PersonGraphPage>(this)] {
            if (self)
                self->buildHead();
        });
        break;
    case 3:
        _controller->restore();
        break;
    case 4:
        _controller->deleteForever();
        break;
    default:
        break;
    }
}

void PersonGraphPage::centre()
{
    // The part of the canvas on screen, at the zoom it is shown with.
    const QRectF visible = _canvas->view().toMap(QRectF(_canvas->rect()));
    _controller->locationCenter(visible.width(), visible.height(), visible.topLeft());
}
