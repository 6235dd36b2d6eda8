/*
 * Builds a title-bar button in one of three forms and exposes its ink well whichever form was
 * chosen. The icon form leaves tap, guard and tooltip to an RvIconButton, the text form styles its
 * child and sets up an ink well itself, and the menu form wraps a popup button. In the menu form
 * the item builder and the selection callback share one entry list: buildItems numbers the
 * entries, and the chosen number leads back to the entry.
 */
#include "lumenkit/widgets/appbar/rv_head_button.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_library_assets.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <memory>

RvHeadButton::RvHeadButton(RvHeadButtonType type, QWidget* child, std::function<void()> onTap, const QString& tooltip,
                           bool guard, QWidget* parent)
    : QWidget(parent), _type(type)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (type == RvHeadButtonType::icon) {
        // The icon button receives the guard flag and the tooltip itself, hence the early return
        // below: the remaining lines of the constructor serve the text form only.
        auto* button = new RvIconButton(child, 32, std::move(onTap), guard, tooltip);
        _inkWell = button->inkWell();
        layout->addWidget(button, 0, Qt::AlignCenter);
        return;
    }
    // The child's palette and font are changed, not replaced, so its other colours and its font
    // family stay as they were.
    QPalette palette = child->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    child->setPalette(palette);
    QFont font = child->font();
    font.setPixelSize(14);
    child->setFont(font);
    _inkWell = new RvInkWell(child);
    _inkWell->setRadius(4);
    _inkWell->setPadding(4, 10);
    _inkWell->setSplash(true);
    if (!tooltip.isEmpty())
        _inkWell->setTooltipText(tooltip);
    _inkWell->setOnTap(RvMultiClickUtil::guarded(std::move(onTap), guard));
    layout->addWidget(_inkWell, 0, Qt::AlignCenter);
}

RvHeadButton::RvHeadButton(QWidget* icon, QList<RvPopMenuItemData> entries,
                           std::function<void(int, const RvPopMenuItemData&)> onSelected, const QString& tooltip,
                           QWidget* parent)
    : QWidget(parent), _type(RvHeadButtonType::icon)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both callbacks must see the same list, since buildItems writes each index into it and the
    // selection reads that index back. With separate copies the caller would get the initial -1.
    // Shared ownership keeps the list alive as long as either callback exists.
    auto data = std::make_shared<QList<RvPopMenuItemData>>(std::move(entries));
    RvPopupMenuButtonOptions options;
    options.itemBuilder = [data] { return buildItems(*data); };
    options.onSelected = [data, onSelected = std::move(onSelected)](const QVariant& value) {
        const int index = value.toInt();
        // With three entries a value of 1 reports the second entry with index 1, while 3 or -1 is
        // dropped.
        if (onSelected && index >= 0 && index < data->size())
            onSelected(data->at(index).index, data->at(index));
    };
    options.tooltip = tooltip;
    options.splashRadius = 16;
    options.position = RvPopupMenuPosition::under;
    options.menuRadius = 5;
    options.elevation = 0;
    // The menu's background is read from the theme once, when the button is built. The item
    // colours in buildItems are read afresh on each call.
    options.menuColor = QColor::fromRgba(RvThemeManager::getDialogConfig().backgroundColor.value_or(0xFFFFFFFF));
    _popup = new RvPopupMenuButton(icon, std::move(options));
    _popup->setFixedSize(32, 32);
    _inkWell = _popup->button()->inkWell();
    layout->addWidget(_popup, 0, Qt::AlignCenter);
}

QList<RvPopupMenuItem*> RvHeadButton::buildItems(QList<RvPopMenuItemData>& entries)
{
    const auto button = RvThemeManager::getButtonConfig();
    const QColor iconTheme = QColor::fromRgba(RvThemeManager::getDialogConfig().titleColor.value_or(0xFF262626));
    QList<RvPopupMenuItem*> items;
    for (int i = 0; i < entries.size(); ++i) {
        RvPopMenuItemData& entry = entries[i];
        // Numbering starts again from 0 on each call, so an index set by the caller is
        // overwritten. The same number becomes the item's value further down and must match the
        // position in the list.
        entry.index = i;
        const QColor imageColor = QColor::fromRgba(entry.normal ? button.menuIconColor.value_or(0xFF262626)
                                                                : button.menuIconDisabledColor.value_or(0xFFBFBFBF));
        const QColor textColor = QColor::fromRgba(entry.normal ? button.menuTextColor.value_or(0xFF262626)
                                                               : button.menuTextDisabledColor.value_or(0xFFBFBFBF));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        QWidget* image = nullptr;
        // The factory is called for each build, so every menu gets a new widget. If it returns
        // null the entry has no picture, and the path is not tried instead.
        if (entry.imageWidget) {
            image = entry.imageWidget();
            if (image) {
                QPalette palette = image->palette();
                // A picture from the factory takes the dialog's title colour whether or not the
                // entry is greyed. Only pictures loaded from a path follow the normal flag.
                palette.setColor(QPalette::WindowText, iconTheme);
                image->setPalette(palette);
            }
        } else if (!entry.imagePath.isEmpty()) {
            RvImageOptions options;
            options.width = 20;
            options.height = 20;
            options.color = imageColor;
            options.fit = Qt::KeepAspectRatio;
            // A picture the library draws itself, else one of the application's assets.
            if (RvLibraryAssets::contains(entry.imagePath))
                options.package = RvLibraryAssets::packageName;
            image = new RvImage(entry.imagePath, options);
        }
        // The gap of 8 belongs to the picture, so entries without one start their text at the
        // item's left margin.
        if (image) {
            layout->addWidget(image);
            layout->addSpacing(8);
        }
        auto* text = new QLabel(entry.text);
        // QLabel would otherwise detect rich text by itself, and an entry such as "<b>x</b>" would
        // lose its tags and show in bold.
        text->setTextFormat(Qt::PlainText);
        QFont font = text->font();
        // The size is cut to whole pixels, not rounded: 14.8 becomes 14.
        font.setPixelSize(int(button.menuTextSize));
        font.setWeight(QFont::Normal);
        text->setFont(font);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, textColor);
        text->setPalette(palette);
        layout->addWidget(text);
        items.append(new RvPopupMenuItem(i, row, 46, QMargins(16, 0, 16, 0)));
    }
    return items;
}
