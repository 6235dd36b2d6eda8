#pragma once
// The body of an export options dialog: a form of switch rows, each on at first. The rows are
// held by the export flow beyond the dialog's widgets, which reads the choice back by item id.
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <QList>
#include <QString>
#include <QWidget>

struct ExportOption {
    QString itemId;
    QString title;
};

class ExportOptionsView : public QWidget {
    Q_OBJECT
public:
    explicit ExportOptionsView(RvFormEntities form, QWidget* parent = nullptr);

    // Switch rows, all on, with the given item ids and titles.
    static RvFormEntities buildForm(const QList<ExportOption>& options);

    const RvFormEntities& form() const { return _form; }

private:
    RvFormEntities _form;
};
