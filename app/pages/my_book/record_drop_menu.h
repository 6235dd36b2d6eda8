#pragma once
// The drop-down of the volume and book pickers over one kind of record: a VnDropButton whose items
// are the records' ids, shown by their text (one line, cut with an ellipsis) and filling the width
// it is given. Picking an item, the selected one again included, makes it the selection and
// reports the record; a parent's new selection is taken only when its id differs from the one it
// passed before.
#include "app/widgets/vn_drop_button.h"

#include <QList>
#include <QVBoxLayout>
#include <functional>
#include <optional>

// A drop-down (or, without a child, a place for one) in the thin rounded border of the dialogs'
// fields; the border's layout holds the child.
inline QWidget* borderedDropFrame(QWidget* child)
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("dropFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#dropFrame { border: 1px solid #d9d9d9; border-radius: 4px; }"));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(8, 4, 4, 4);
    if (child)
        inner->addWidget(child);
    return frame;
}

template <class Record>
class RecordDropMenu : public VnDropButton {
public:
    using Text = std::function<QString(const Record&)>;
    using OnChanged = std::function<void(const Record&)>;

    RecordDropMenu(const QList<Record>& records, const std::optional<Record>& selected, Text text,
                   OnChanged onChanged, QWidget* parent = nullptr)
        : VnDropButton(idsOf(records), idOf(selected), labelOf(records, std::move(text)),
                       changedOf(records, std::move(onChanged)), parent),
          _records(records)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Long names are cut, never widen the dialog.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(6);
    }

    const QList<Record>& records() const { return _records; }

    std::optional<Record> selected() const
    {
        const QVariant id = currentValue();
        for (const Record& record : _records) {
            if (id.isValid() && record.id == id.toLongLong())
                return record;
        }
        return std::nullopt;
    }

    // The parent's selection at a rebuild.
    void setSelected(const std::optional<Record>& record) { setInitialValue(idOf(record)); }

private:
    static QList<QVariant> idsOf(const QList<Record>& records)
    {
        QList<QVariant> ids;
        for (const Record& record : records)
            ids.append(QVariant(record.id));
        return ids;
    }
    static QVariant idOf(const std::optional<Record>& record) { return record ? QVariant(record->id) : QVariant(); }
    static const Record* find(const QList<Record>& records, const QVariant& id)
    {
        for (const Record& record : records) {
            if (record.id == id.toLongLong())
                return &record;
        }
        return nullptr;
    }
    static Label labelOf(QList<Record> records, Text text)
    {
        return [records = std::move(records), text = std::move(text)](const QVariant& id) {
            const Record* record = find(records, id);
            return record ? text(*record) : QString();
        };
    }
    static std::function<void(const QVariant&)> changedOf(QList<Record> records, OnChanged onChanged)
    {
        return [records = std::move(records), onChanged = std::move(onChanged)](const QVariant& id) {
            if (const Record* record = find(records, id); record && onChanged)
                onChanged(*record);
        };
    }

    QList<Record> _records;
};
