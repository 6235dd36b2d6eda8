/*
 * Shows the modules as a draggable list with switches. The frame around the list is made once,
 * while the list itself is replaced on every build, because its rows carry their index in their
 * callbacks. A drag goes to the controller's swap, which rebuilds the page; a switch goes to
 * setOpen, which answers with rowChanged for that one row. _switches runs parallel to the modules
 * and must stay so.
 */
#include "app/pages/function_setting/module_manage/module_manage_page.h"

#include "app/pages/function_setting/module_manage/module_manage_controller.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace module_manage_page_detail {

// One module's row, filled with the theme's card colour.
class ModuleRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The temporary painter ends with this statement. A theme without a card colour gives
        // opaque white.
        QPainter(this).fillRect(rect(),
                                QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF)));
    }
};

// Shared by the row icons, the names and the drag list, so that they follow the theme together.
QColor mainTextColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

} // namespace module_manage_page_detail

using namespace module_manage_page_detail;

ModuleManagePage::ModuleManagePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moduleManagePage"));
    _builder = RvPageBuilder<ModuleManageController>::fill(this, new ModuleManageController, true,
                                                           [this](ModuleManageController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

ModuleManageController* ModuleManagePage::controller() const
{
    // The constructor stores no other builder type, which makes this cast valid.
    return static_cast<RvPageBuilder<ModuleManageController>*>(_builder)->controller();
}

VnSwitchButton* ModuleManagePage::switchAt(int index) const
{
    // Null stands for an index out of range as well as for a row without a switch, so callers need
    // a single test.
    return index >= 0 && index < _switches.size() ? _switches.at(index) : nullptr;
}

QWidget* ModuleManagePage::buildRow(ModuleManageController& controller, int index)
{
    // A reference into the controller's list, used only while the row is built; the callback below
    // keeps the index instead, as the list may be reassigned later.
    const MoldManageEntity& module = controller.state.modules.at(index);
    auto* row = new ModuleRow;
    auto* line = new QHBoxLayout(row);
    // 50 stay free at the end for the drag handle.
    line->setContentsMargins(16, 14, 50, 14);
    line->setSpacing(14);
    line->addWidget(new VnSvgImage(module.getIcon(), mainTextColor(), 20));
    auto* name = new QLabel(module.getName());
    QFont font = name->font();
    font.setPixelSize(16);
    name->setFont(font);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, mainTextColor());
    name->setPalette(palette);
    line->addWidget(name, 1);
    VnSwitchButton* toggle = nullptr;
    if (module.canSwitch()) {
        QPointer<ModuleManageController> c(&controller);
        // The captured index stays right because every move makes all rows again.
        toggle = new VnSwitchButton(module.isOpen, [c, index](bool open) {
            if (c)
                c->setOpen(index, open);
        });
        line->addWidget(toggle);
    }
    // Null is appended too, so that positions match the modules. For the ids 1, 4, 2 the list
    // holds a switch, null, a switch, and switchAt(2) finds the one of module 2.
    _switches.append(toggle);
    return row;
}

QWidget* ModuleManagePage::buildView(ModuleManageController& controller)
{
    if (!_view) {
        RvHeadBarOptions head;
        head.titleText = QStringLiteral("模块管理");
        // An empty holder that marks the list's place, so that a new list can be put in without
        // touching the rest of the page.
        _listSlot = new QWidget;
        auto* slotLayout = new QVBoxLayout(_listSlot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new VnCardView({_listSlot}, 12, 0));
        column->addStretch(1);
        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        options.body = body;
        _view = new VnScaffold(options);
        // Connected inside the one-time block, as a connection per build would run the slot
        // several times. The plain controller pointer is enough here, because the signal comes
        // from that controller itself.
        connect(&controller, &ModuleManageController::rowChanged, this, [this, c = &controller](int index) {
            if (auto* toggle = switchAt(index))
                toggle->setValue(c->state.modules.at(index).isOpen);
        });
    }
    // The rows follow the controller's order: the list is made again after every move.
    if (_list)
        _list->deleteLater();
    // The old list is deleted later, not at once, since this build can run inside its own drop
    // callback. Its switches go away with it, so their pointers are dropped before buildRow
    // appends the new ones.
    _switches.clear();
    QList<QWidget*> rows;
    for (int i = 0; i < controller.state.modules.size(); ++i)
        rows.append(buildRow(controller, i));
    auto* hint = new QLabel(kHint);
    QFont font = hint->font();
    font.setPixelSize(12);
    hint->setFont(font);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF999999));
    hint->setPalette(palette);
    // Inside the list's viewport a label would take the viewport's Base background role and so
    // draw in the theme's Text colour instead of the grey set here.
    hint->setForegroundRole(QPalette::WindowText);
    hint->setContentsMargins(16, 12, 16, 12);
    RvDragListOptions options;
    options.header = hint;
    options.spacing = 1;
    // The list takes the height of its rows and leaves scrolling to the page.
    options.shrinkWrap = true;
    options.scrollable = false;
    // The drop callback outlives this call, hence the guarded pointer.
    QPointer<ModuleManageController> c(&controller);
    _list = new RvDragListView(
        rows, mainTextColor(), [](int) { return std::optional<double>(16); },
        [c](int from, int to) {
            if (c)
                c->swap(from, to);
        },
        options);
    // Until the event loop deletes the old list, both exist; _list already points to the new one.
    _listSlot->layout()->addWidget(_list);
    return _view;
}
