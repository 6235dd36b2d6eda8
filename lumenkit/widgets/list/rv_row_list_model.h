#pragma once
// A list model over rows that arrive whole each time (a server's full list, say) and are shown in
// place: a row equal to the one shown at its position is left alone, a changed row is reported by
// itself (so a view repaints that row only and keeps its scroll position), rows past the old count
// are inserted and rows past the new count removed at the end. Nothing is reset.
//
// Row is a value type with operator== and `QVariant data(int role) const`.
#include <QAbstractListModel>
#include <QList>
#include <algorithm>

template <class Row>
class RvRowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<Row>& rows)
    {
        const int old = int(_rows.size());
        const int now = int(rows.size());
        const int kept = std::min(old, now);
        for (int i = 0; i < kept; ++i) {
            if (_rows.at(i) == rows.at(i))
                continue;
            _rows[i] = rows.at(i);
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at);
        }
        if (now < old) {
            beginRemoveRows({}, now, old - 1);
            _rows.resize(now);
            endRemoveRows();
        } else if (now > old) {
            beginInsertRows({}, old, now - 1);
            _rows.append(rows.mid(old));
            endInsertRows();
        }
    }

    const QList<Row>& rows() const { return _rows; }
    const Row& rowAt(int row) const { return _rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= _rows.size())
            return {};
        return _rows.at(index.row()).data(role);
    }

private:
    QList<Row> _rows;
};
