#pragma once
// The body of an export options dialog: one switch row per option, each on or off, writing its
// state into a shared map as it is toggled (the map outlives the dialog's widgets).
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <memory>

struct ExportOption {
    QString itemId;
    QString title;
    bool checked = true;
};

using ExportOptionStates = QMap<QString, bool>;

class ExportOptionsView : public QWidget {
    Q_OBJECT
public:
    ExportOptionsView(const QList<ExportOption>& options, std::shared_ptr<ExportOptionStates> states,
                      QWidget* parent = nullptr);

    static ExportOptionStates initialStates(const QList<ExportOption>& options);

private:
    std::shared_ptr<ExportOptionStates> _states;
};
