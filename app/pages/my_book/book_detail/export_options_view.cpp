/*
 * Builds the switch rows of an export choice and lays them out in one column without margins.
 */
#include "app/pages/my_book/book_detail/export_options_view.h"

#include "lumenkit/widgets/form/rv_form_util.h"

#include <QVBoxLayout>

// The list holds shared pointers, so a caller's copy of it points at the same row entities as
// _form.
ExportOptionsView::ExportOptionsView(RvFormEntities form, QWidget* parent) : QWidget(parent), _form(std::move(form))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RvFormUtil::renderFormColumn(_form));
}

RvFormEntities ExportOptionsView::buildForm(const QList<ExportOption>& options)
{
    RvFormEntities form;
    for (const ExportOption& option : options)
        form.append(std::make_shared<RvFormEntity>(RvFormEntity{
            .title = option.title, .itemType = ItemType::switcher, .itemId = option.itemId, .checked = true}));
    return form;
}
