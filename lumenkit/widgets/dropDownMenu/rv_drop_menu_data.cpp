/*
 * Turns data entries into ready popup items, each a small widget tree of row and divider, with the
 * text and accent colours read from the theme once per call. The entry itself travels in the item
 * as a QVariant, which is how the menu code gets it back when the user chooses. The items hold
 * copies, so later edits to the caller's list don't reach them.
 */
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rv_drop_menu_data_detail {

constexpr double kRowHeight = 47.5;
constexpr int kMinRowWidth = 50;
constexpr double kEntryHeight = 48;

} // namespace rv_drop_menu_data_detail

QList<RvPopupMenuItem*> RvDropMenuData::buildPopItems(const QList<RvDropMenuData>& entries, const IconBuilder& iconBuilder)
{
    using namespace rv_drop_menu_data_detail;
    const QColor textColor = QColor::fromRgba(RvThemeManager::getDialogConfig().titleColor.value_or(0xFF262626));
    const QColor accent = QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF));
    QList<RvPopupMenuItem*> items;
    for (int i = 0; i < entries.size(); ++i) {
        const RvDropMenuData& entry = entries.at(i);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* rowBox = new QWidget;
        // 47.5 rounds down so that row and divider fill the 48 of the entry.
        rowBox->setFixedHeight(int(kRowHeight));
        rowBox->setMinimumWidth(kMinRowWidth);
        auto* row = new QHBoxLayout(rowBox);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(0);
        if (iconBuilder) {
            // The builder may decline an entry by returning null; such a row starts with its label
            // and keeps no space for an icon.
            if (QWidget* icon = iconBuilder(entry)) {
                icon->setFixedSize(20, 20);
                QPalette palette = icon->palette();
                // The icon is given the normal text colour even when the entry is selected; only
                // the label turns to the accent.
                palette.setColor(QPalette::WindowText, textColor);
                icon->setPalette(palette);
                row->addWidget(icon);
                row->addSpacing(6);
            }
        }
        auto* label = new RvElidedLabel(entry.text);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, entry.selected ? accent : textColor);
        label->setPalette(palette);
        row->addWidget(label, 1);
        column->addWidget(rowBox);
        // With three entries the dividers follow the first two.
        if (i < entries.size() - 1)
            column->addWidget(new RvDivider(std::nullopt, std::nullopt, 16));
        items.append(new RvPopupMenuItem(QVariant::fromValue(entry), content, kEntryHeight));
    }
    return items;
}
