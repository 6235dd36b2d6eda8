/*
 * Builds one settings row by filling in the options of the library's details item and stacking
 * that item over a divider in a column without margins or gaps.
 */
#include "app/widgets/vn_setting_item_view.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QVBoxLayout>

VnSettingItemView::VnSettingItemView(const QString& title, bool showArrow, std::function<void()> onTap,
                                     QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    RvDetailsItemOptions options;
    options.showArrow = showArrow;
    options.arrowColor = QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
    options.trailing = trailing;
    options.crossAxisAlignment = Qt::AlignVCenter;
    // The item's own divider is off because the column adds a separate one below; with both, two
    // lines would show.
    options.hideDivider = true;
    options.onTap = std::move(onTap);
    _row = new RvDetailsItemView(title, QString(), options);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_row);
    column->addWidget(new RvDivider(std::nullopt, std::nullopt, 0));
}
