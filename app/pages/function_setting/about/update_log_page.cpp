/*
 * Shows the built-in list of releases as a time line inside a card. The constructor gives the page
 * builder a function that turns each release into an entry view, wraps it in a step of the line,
 * and puts the card into a scroll area under the head bar. Nothing is loaded: the data comes from
 * the controller's state.
 */
#include "app/pages/function_setting/about/update_log_page.h"

#include "app/pages/function_setting/about/update_log_controller.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_step_line.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace update_log_page_detail {

// Long notes wrap, and the text can be selected with the mouse for copying.
QLabel* textLine(const QString& text, int pixelSize, QRgb color)
{
    auto* label = RvDialogParts::label(text, pixelSize, QColor::fromRgba(color), QFont::Normal, Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* entryView(const UpdateLogData& entry)
{
    const auto& theme = RvThemeManager::getCommonConfig();
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    // The heading's first line sits level with the dot, 20 from the entry's top.
    column->setContentsMargins(0, 12, 16, 16);
    column->setSpacing(6);
    column->addWidget(textLine(entry.title, 20, theme.mainTextColor.value_or(0xFF262626)));
    column->addWidget(textLine(entry.content, 16, theme.contentTextColor.value_or(0xFF595959)));
    return view;
}

} // namespace update_log_page_detail

using namespace update_log_page_detail;

UpdateLogPage::UpdateLogPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("updateLogPage"));
    _builder = RvPageBuilder<UpdateLogController>::fill(this, new UpdateLogController, true, [](UpdateLogController& c) {
        const QList<UpdateLogData>& list = c.state.list;
        auto* timeLine = new QWidget;
        auto* lines = new QVBoxLayout(timeLine);
        lines->setContentsMargins(16, 8, 0, 8);
        lines->setSpacing(0);
        // The two flags say whether an entry has a neighbour before and after it. With three
        // releases they are false/true, true/true and true/false; a single release gets false for
        // both.
        for (qsizetype i = 0; i < list.size(); ++i)
            lines->addWidget(new RvStepLine(entryView(list.at(i)), i > 0, i + 1 < list.size()));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 12);
        // The whole time line goes in as one card item, so the card does not treat the releases as
        // separate rows.
        column->addWidget(new VnCardView({timeLine}, 12, 0));
        column->addStretch(1);
        auto* scroll = makePageScrollArea(content);
        RvHeadBarOptions head;
        head.titleText = kTitle;
        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        // The scroll area is the scaffold's body, which leaves the head bar outside the scrolled
        // content.
        options.body = scroll;
        return static_cast<QWidget*>(new VnScaffold(options));
    });
    _builder->ensureBuilt();
}

UpdateLogController* UpdateLogPage::controller() const
{
    // Matches the builder type created in the constructor.
    return static_cast<RvPageBuilder<UpdateLogController>*>(_builder)->controller();
}

QList<RvStepLine*> UpdateLogPage::entries() const
{
    // Searches the widget tree on each call instead of keeping a list. The result follows the
    // order in which the loop added the steps, and it is empty while no view is built.
    return findChildren<RvStepLine*>();
}
