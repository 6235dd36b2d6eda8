/*
 * Turns form entries into widgets and, later, into submitted values. The views are given the same
 * shared entries that getFormSubmitJson reads, so submitting looks at the entries and not at the
 * widgets. Neither switch over the kinds has a default, so a new kind needs a case in both:
 * without one it would be drawn as a spacer and submit nothing.
 */
#include "lumenkit/widgets/form/rv_form_util.h"

#include "lumenkit/widgets/form/rv_add_number_item_view.h"
#include "lumenkit/widgets/form/rv_check_box_item_view.h"
#include "lumenkit/widgets/form/rv_custom_item_view.h"
#include "lumenkit/widgets/form/rv_edit_item_view.h"
#include "lumenkit/widgets/form/rv_edit_more_view.h"
#include "lumenkit/widgets/form/rv_header_item_view.h"
#include "lumenkit/widgets/form/rv_image_box_item_view.h"
#include "lumenkit/widgets/form/rv_only_number_item_view.h"
#include "lumenkit/widgets/form/rv_radio_item_view.h"
#include "lumenkit/widgets/form/rv_select_item_view.h"
#include "lumenkit/widgets/form/rv_switcher_item_view.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QVBoxLayout>

// No parent is passed to the new view, so the caller has to place it in a layout or delete it.
QWidget* RvFormUtil::renderFormWidget(const std::shared_ptr<RvFormEntity>& entity)
{
    switch (entity->itemType) {
    case ItemType::edit:
        return new RvEditItemView(entity);
    case ItemType::editMore:
        return new RvEditMoreView(entity);
    case ItemType::select:
        return new RvSelectItemView(entity);
    case ItemType::radio:
        return new RvRadioItemView(entity);
    case ItemType::checkBox:
        return new RvCheckBoxItemView(entity);
    case ItemType::addNumber:
        return new RvAddNumberItemView(entity);
    case ItemType::onlyNumber:
        return new RvOnlyNumberItemView(entity);
    case ItemType::switcher:
        return new RvSwitcherItemView(entity);
    case ItemType::header:
        return new RvHeaderItemView(entity);
    case ItemType::imageBox:
        return new RvImageBoxItemView(entity);
    case ItemType::custom:
        return new RvCustomItemView(entity);
    case ItemType::empty:
        break;
    }
    // A widget has one parent, so each spacer is its own.
    return new RvEmptyItemView();
}

// Every entry yields exactly one widget, the empty kind included, so the view at an index belongs
// to the entry at that index.
QList<QWidget*> RvFormUtil::renderFormWidgetList(const RvFormEntities& entities)
{
    QList<QWidget*> views;
    for (const auto& entity : entities)
        views.append(renderFormWidget(entity));
    return views;
}

QWidget* RvFormUtil::renderFormColumn(const RvFormEntities& entities, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout is already installed on column, so addWidget also makes column the parent of each
    // view, and deleting the column deletes them.
    for (QWidget* view : renderFormWidgetList(entities))
        layout->addWidget(view);
    return column;
}

RvFormSubmitMap RvFormUtil::getFormSubmitJson(const RvFormEntities& entities)
{
    RvFormSubmitMap map;
    for (const auto& entity : entities) {
        if (!entity->contentKey)
            continue;
        const QString& key = *entity->contentKey;
        switch (entity->itemType) {
        case ItemType::edit:
        case ItemType::editMore:
            // A submit value wins over the shown text. With no submit value and "12" shown, "12"
            // is submitted; with neither, the key still goes into the map with an invalid value.
            if (!entity->valueForSubmit.isNull())
                map.insert(key, entity->valueForSubmit);
            else
                map.insert(key, entity->valueForShow ? QVariant(*entity->valueForShow) : QVariant());
            break;
        case ItemType::select:
        case ItemType::radio:
        case ItemType::checkBox:
        case ItemType::imageBox:
        case ItemType::custom:
            // There is no fallback to the shown text for these kinds. A row where nothing was
            // chosen still puts its key into the map, with whatever empty value the entry holds.
            map.insert(key, entity->valueForSubmit);
            break;
        case ItemType::onlyNumber:
            map.insert(key, entity->numberValue);
            break;
        case ItemType::switcher:
            map.insert(key, entity->checked ? 1 : 0);
            break;
        case ItemType::addNumber:
        case ItemType::header:
        case ItemType::empty:
            break;
        }
    }
    return map;
}

std::shared_ptr<RvFormEntity> RvFormUtil::findEntityByItemId(const RvFormEntities& entities, const QString& id)
{
    // The optional is tested before it is read, so an entry without an item id is not matched even
    // when the id searched for is empty.
    for (const auto& entity : entities)
        if (entity->itemId && *entity->itemId == id)
            return entity;
    return nullptr;
}

bool RvFormUtil::isCheckedOr(const RvFormEntities& entities, const QString& id, bool absent)
{
    const auto entity = findEntityByItemId(entities, id);
    // The kind of the entry is not looked at: the id of a row that is no switcher gives whatever
    // its checked field holds.
    return entity ? entity->checked : absent;
}
