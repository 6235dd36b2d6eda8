/*
 * Assembles the common layout of the sort pages: head bar, hint and drag list inside a scaffold
 * that fills the frame. The frame owns the row model but never fills it or moves its rows; a drop
 * is only passed to the callback, and the page that made the frame has to bring the model up to
 * date.
 */
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"

#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SortPageFrame::SortPageFrame(const QString& title, const QList<RightPopMenuData>& menu,
                             std::function<void(int, int)> onReorder, QWidget* parent)
    : QWidget(parent), _model(new SortRowModel(this))
{
    RvHeadBarOptions head;
    head.titleText = title;
    // With an empty menu the actions stay unset and no button is made.
    if (!menu.isEmpty()) {
        MoreButtonOptions moreOptions;
        moreOptions.moreWidget = new VnSvgImage(u"assets/images/svg/ic_svg_more.svg"_s, Qt::white, 22);
        moreOptions.tooltip = u"更多"_s;
        head.actions = QList<QWidget*>{createMoreButton(menu, moreOptions)};
    }

    auto* hint = new QLabel(kHint);
    QFont hintFont = hint->font();
    hintFont.setPixelSize(12);
    hint->setFont(hintFont);
    // A style sheet, as the scaffold's own style sheet would override a palette colour.
    hint->setStyleSheet(u"color: #999999;"_s);
    hint->setContentsMargins(16, 12, 16, 12);

    const QColor handle = QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
    RvDragListOptions options;
    // As the list's header, the hint belongs to the list view and not to the layout around it.
    options.header = hint;
    options.spacing = 1;
    _list = new RvDragListView(
        _model, new SortRowDelegate(font(), this), handle, [](int) { return std::optional<double>(16); },
        std::move(onReorder), options);
    _list->setFrameShape(QFrame::NoFrame);

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = _list;
    auto* layout = new QVBoxLayout(this);
    // Without margins the scaffold reaches the frame's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new VnScaffold(scaffold));
}
