#pragma once
// The radio row: the entry's options side by side at the right of the row, in a strip that scrolls
// sideways and starts at its right end. Choosing one writes its value and label into the entry.
// A row that is not editable shows only the chosen option's label.
#include "lumenkit/widgets/form/rv_form_item_view.h"

#include <QList>

class QScrollArea;
class RvInkWell;

// The painted radio mark: a ring, with a dot when chosen.
class RvRadioIcon : public QWidget {
    Q_OBJECT
public:
    RvRadioIcon(bool chosen, const QColor& color, QWidget* parent = nullptr);
    bool isChosen() const { return _chosen; }
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _chosen;
    QColor _color;
};

class RvRadioItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvRadioItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    QScrollArea* strip() const { return _strip; }
    // The option buttons shown now, in list order (none when not editable).
    const QList<RvInkWell*>& optionWells() const { return _options; }
    const QList<RvRadioIcon*>& optionIcons() const { return _icons; }
    // The label shown instead of the options when the row is not editable.
    RvFormLabel* chosenLabel() const { return _chosenLabel; }

protected:
    void refresh() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    QScrollArea* _strip;
    QList<RvInkWell*> _options;
    QList<RvRadioIcon*> _icons;
    RvFormLabel* _chosenLabel = nullptr;
};
