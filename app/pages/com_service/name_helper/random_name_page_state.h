#pragma once
// One tab of the name generator without its widgets: the option rows (person names only: sex,
// country, length), the two optional text rows (surname and given name, or prefix and suffix),
// the loaded rows and the names of the last generation.
#include "app/pages/com_service/name_helper/name_generator.h"
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <functional>

class RandomNamePageState {
public:
    static inline const QString kLastNameQty = QStringLiteral("last_name_qty");

    explicit RandomNamePageState(NameType type);
    // The rows' callbacks hold this state.
    RandomNamePageState(const RandomNamePageState&) = delete;
    RandomNamePageState& operator=(const RandomNamePageState&) = delete;

    NameType type;
    RvFormEntities optionForms;
    RvFormEntities textForms;
    QStringList names;
    QList<CsvItem> rows;
    // Run when an option asks for new names (country, length).
    std::function<void()> onOptionsChanged;

    // New names from the rows and what the forms hold now.
    void createNames(QRandomGenerator& random);
    // What a generation would be asked for, read from the forms.
    NameOptions options() const;

private:
    std::shared_ptr<RvFormEntity> radio(const QString& title, const QString& key, const QList<RadioData>& choices,
                                        const QString& initial, bool regenerates);
};
