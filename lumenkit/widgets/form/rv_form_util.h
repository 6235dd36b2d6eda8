#pragma once
// Turning a form's entries into item views (one per entry, by kind), reading the submit map of a
// form, and finding an entry by its item id.
#include "lumenkit/widgets/form/rv_form_entity.h"
#include "lumenkit/widgets/form/rv_form_submit_map.h"

#include <QList>

class QWidget;

class RvFormUtil {
public:
    // A new view holding the entry; the 8 high spacer for the empty kind.
    static QWidget* renderFormWidget(const std::shared_ptr<RvFormEntity>& entity);
    // The views of the entries in list order, for the caller to place in a column.
    static QList<QWidget*> renderFormWidgetList(const RvFormEntities& entities);
    // A column holding the views of the entries.
    static QWidget* renderFormColumn(const RvFormEntities& entities, QWidget* parent = nullptr);

    // The submitted values by contentKey: a switcher gives 1 or 0, an only-number row its number
    // as an integer; add-number, header and empty rows and rows without a key give nothing.
    static RvFormSubmitMap getFormSubmitJson(const RvFormEntities& entities);
    // The first entry with that item id, or null.
    static std::shared_ptr<RvFormEntity> findEntityByItemId(const RvFormEntities& entities, const QString& id);
    // The switch state of the first entry with that item id, or `absent` when no entry has it.
    static bool isCheckedOr(const RvFormEntities& entities, const QString& id, bool absent);
};
