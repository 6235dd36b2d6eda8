#include "app/pages/my_book/book_detail/export_options_view.h"

#include <QCheckBox>
#include <QVBoxLayout>

ExportOptionsView::ExportOptionsView(const QList<ExportOption>& options, std::shared_ptr<ExportOptionStates> states,
                                     QWidget* parent)
    : QWidget(parent), _states(std::move(states))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(12);
    for (const ExportOption& option : options) {
        auto* row = new QCheckBox(option.title, this);
        row->setObjectName(option.itemId);
        row->setChecked(_states->value(option.itemId, option.checked));
        connect(row, &QCheckBox::toggled, this, [states = _states, id = option.itemId](bool on) { (*states)[id] = on; });
        layout->addWidget(row);
    }
}

ExportOptionStates ExportOptionsView::initialStates(const QList<ExportOption>& options)
{
    ExportOptionStates states;
    for (const ExportOption& option : options)
        states.insert(option.itemId, option.checked);
    return states;
}
