#pragma once
// The rows of a declarative form: a screen describes each row as an RvFormEntity, keeps the list,
// and lets RvFormUtil show one item view per entry. The views change the entries in place and the
// screen reads the values back from them; nothing of a form is stored. The rules that change an
// entry (typing, choosing a radio option, toggling a switch, stepping a number, adding and removing
// quantity rows) live here, apart from any widget.
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RvFormItemView;

// Which item view renders an entry.
enum class ItemType { edit, editMore, select, radio, checkBox, addNumber, onlyNumber, switcher, header, imageBox, empty, custom };

// One option of a radio row: chosen when its value equals the entry's valueForSubmit.
struct RadioData {
    QString label{};
    QString value{};
};

// One quantity row of the add-number item.
struct RvFormQtyEntity {
    std::optional<QString> hint{};
    int qty = 1;
    int minQty = 1;
    std::optional<QString> unit{};
    bool isEmpty = false;   // the user cleared the row's number field
    bool removable = false;
    std::function<void(RvFormQtyEntity&)> onSelectTap{};
    std::function<void(RvFormQtyEntity&)> onRemove{};

    // The stepper's typed text: an empty text keeps 1 and remembers that the field is empty.
    void onValueChanged(const QString& text);
};

using RvFormQtyRows = std::vector<std::shared_ptr<RvFormQtyEntity>>;

// Declared in the order a screen fills them, so a row reads as one designated initialiser:
// RvFormEntity{.title = …, .itemType = ItemType::switcher, .itemId = …}.
struct RvFormEntity {
    QString title{};
    ItemType itemType = ItemType::empty;
    std::optional<QString> itemId{};
    std::optional<QString> contentKey{};        // none: the entry is not submitted
    std::optional<QString> valueForShow{};
    QVariant valueForSubmit{};                   // invalid: null
    std::optional<QString> hint{};
    std::optional<QString> unit{};
    bool editable = true;
    bool checked = false;
    bool hideDivider = false;
    std::optional<QColor> backgroundColor{};
    std::optional<QColor> titleColor{};
    std::optional<QColor> contentColor{};
    std::optional<double> titleRightMargin{};
    std::optional<int> maxCharCount{};
    bool obscureText = false;                    // a text row that masks what is typed (a password)
    std::optional<Qt::InputMethodHints> inputType{};
    std::optional<RvTextInputFormatters> inputFormatters{};
    std::optional<QList<RadioData>> radioData{};
    std::function<void(RvFormEntity&)> onTap{};
    std::function<void(RvFormEntity&, const RadioData&)> onRadioChanged{};

    int numberValue = 1;
    int maxImageCount = 8;
    // The view now showing the entry; it goes null when that view is deleted.
    QPointer<RvFormItemView> widgetState{};
    std::optional<RvFormQtyRows> extraData{};

    // Makes the view showing the entry re-read it; nothing when no view shows it any more.
    void updateWidget();

    // A text row's edit: both values take the new text.
    void setTypedText(const QString& text);
    // Whether a radio option is the chosen one.
    bool isChosen(const RadioData& option) const;
    // A radio option chosen: both values, then onRadioChanged.
    void chooseRadio(const RadioData& option);
    // A tap on a switcher row; a locked row (not editable) keeps its value.
    void toggleSwitcher();

    // The only-number stepper's typed text: numberValue (1 for an empty or zero text), the typed
    // text in valueForShow and the number as text in valueForSubmit.
    void onNumberChanged(const QString& text);
    // Whether the only-number field shows as cleared (empty, with its placeholder).
    bool numberFieldCleared() const { return valueForShow && valueForShow->isEmpty(); }

    // The add-number item's rows: one at first, added with the entry's hint, unit and numberValue.
    RvFormQtyRows& ensureRows();
    std::shared_ptr<RvFormQtyEntity> addRow();
    void removeRow(const RvFormQtyEntity* row);
};

using RvFormEntities = QList<std::shared_ptr<RvFormEntity>>;

// The number rules shared by every stepper: minimum 1, no maximum (the field takes nine digits).
class RvFormStepper {
public:
    static constexpr int kMinimum = 1;
    // The value a typed text gives: empty or below 1 gives 1.
    static int valueOf(const QString& text);
    static bool decAble(int value) { return value > kMinimum; }
    // The text minus gives, or none at the minimum.
    static std::optional<QString> decText(int value);
    static QString plusText(int value) { return QString::number(qint64(value) + 1); }
    // What the number field shows: the value, or nothing while the user has cleared it.
    static QString fieldText(int value, bool cleared) { return cleared ? QString() : QString::number(value); }
};
