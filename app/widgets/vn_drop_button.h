#pragma once
// A compact drop-down button over a list of items of any type (the year report's years): the
// current item's label in 15 in the content text colour, no frame, a menu on the page background.
// Choosing an item makes it current and reports it; a rebuild with another initial value shows that
// value, a rebuild with the same one keeps the user's last choice.
#include <QComboBox>
#include <QList>
#include <QVariant>
#include <functional>

class VnDropButton : public QComboBox {
    Q_OBJECT
public:
    using Label = std::function<QString(const QVariant&)>;

    VnDropButton(const QList<QVariant>& items, const QVariant& initial, Label label,
                 std::function<void(const QVariant&)> onChanged, QWidget* parent = nullptr);

    // The owner's rebuild with an initial value.
    void setInitialValue(const QVariant& initial);
    QVariant currentValue() const { return _current; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showValue(const QVariant& value);

    QList<QVariant> _items;
    QVariant _initial;
    QVariant _current;
    std::function<void(const QVariant&)> _onChanged;
};

// The button over typed items: labels and the change callback take the item type.
template <class T>
VnDropButton* makeVnDropButton(const QList<T>& items, const T& initial, std::function<QString(const T&)> label,
                               std::function<void(const T&)> onChanged, QWidget* parent = nullptr)
{
    QList<QVariant> values;
    for (const T& item : items)
        values.append(QVariant::fromValue(item));
    return new VnDropButton(
        values, QVariant::fromValue(initial), [label](const QVariant& v) { return label(v.value<T>()); },
        [onChanged](const QVariant& v) {
            if (onChanged)
                onChanged(v.value<T>());
        },
        parent);
}
