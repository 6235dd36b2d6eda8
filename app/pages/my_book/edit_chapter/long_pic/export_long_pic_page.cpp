/*
 * Builds the page's widgets once and afterwards only pushes the controller's state into them. The
 * first buildView() nests the column in the capture box, the scroll area and the scaffold; later
 * calls refresh the column and return the same view. Menu entries and the save button reach the
 * controller through guarded callbacks, and the capture box is the link by which the controller
 * finds the column when it saves.
 */
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_page.h"

#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_controller.h"
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_column.h"
#include "app/router/route_map.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_capture_box.h"

#include <QVBoxLayout>
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QPointer>
#include <QScrollArea>

using namespace Qt::StringLiterals;

ExportLongPicPage::ExportLongPicPage(ExportLongPicController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"exportLongPicPage"_s);
    // A route argument that is absent becomes an empty string, so the page still opens with an
    // empty title or content.
    if (!controller) {
        controller = new ExportLongPicController(RouteEx::getArgOrParams<QString>(RouteMap::argTitle).value_or(QString()),
                                                 RouteEx::getArgOrParams<QString>(RouteMap::argContent).value_or(QString()));
    }
    _builder = RvPageBuilder<ExportLongPicController>::fill(
        this, controller, true, [this](ExportLongPicController& c) { return buildView(c); });
    // column(), preview(), moreButton() and saveButton() return null until buildView() has run, so
    // the build is asked for before the constructor ends.
    _builder->ensureBuilt();
}

ExportLongPicController* ExportLongPicPage::controller() const
{
    // The downcast holds because _builder is assigned in one place, from fill() for this same
    // controller type.
    return static_cast<RvPageBuilder<ExportLongPicController>*>(_builder)->controller();
}

QWidget* ExportLongPicPage::buildView(ExportLongPicController& controller)
{
    // Later calls keep the widgets, so pointers handed out by the accessors stay valid and the
    // capture box keeps its child. The watermark text is read again each time, as it is not part
    // of the state.
    if (_view) {
        _column->showState(controller.state, WriteSpUtil::getExportWaterText());
        return _view;
    }
    // Turns a member function into a callback without arguments. If the controller has been
    // destroyed by the time of the click, the pointer is null and the click does nothing.
    QPointer<ExportLongPicController> c(&controller);
    const auto call = [c](void (ExportLongPicController::*operation)()) {
        return [c, operation] {
            if (c)
                (c.data()->*operation)();
        };
    };
    // The labels name both directions because the menu is built once and is not rebuilt when a
    // switch flips.
    const QList<RightPopMenuData> menu{
        {u"显示/隐藏横格线"_s, {}, call(&ExportLongPicController::setGridVisible)},
        {u"显示/隐藏水印"_s, {}, call(&ExportLongPicController::setWaterVisible)},
        {u"显示/隐藏边框"_s, {}, call(&ExportLongPicController::setBorderVisible)},
    };
    MoreButtonOptions more;
    more.moreWidget = new VnSvgImage(u"assets/images/svg/ic_svg_more.svg"_s, Qt::white, 20);
    more.tooltip = u"更多"_s;
    _more = createMoreButton(menu, more);
    RvHeadBarOptions head;
    head.titleText = u"导出长图"_s;
    head.actions = QList<QWidget*>{_more};

    _column = new LongPicColumn;
    _column->showState(controller.state, WriteSpUtil::getExportWaterText());
    // The box keeps the column's own height, however short the chapter: the preview shows exactly
    // the picture, and the picture ends 20 below its frame instead of at the window's bottom.
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    // The column must be the box's direct child: shareLongPic() casts box->child() to
    // LongPicColumn and gives up when that fails. Another wrapper in between would therefore stop
    // the export.
    holderLayout->addWidget(new VnCaptureBox(_column, controller.captureController()));
    holderLayout->addStretch(1);
    _scroll = makePageScrollArea(holder);

    auto* save = new FloatingAddButton(u"保存长图"_s, FloatingAddButton::Glyph::check);
    connect(save, &QAbstractButton::clicked, this, call(&ExportLongPicController::shareLongPic));
    _save = save;

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = _scroll;
    scaffold.floatingButton = _save;
    _view = new VnScaffold(scaffold);
    return _view;
}
