/*
 * Holds the rows for the view and, when given a new list, compares it with the held one to choose
 * between a full reset and signals for single rows.
 */
#include "app/pages/my_book/edit_chapter/word_lists/word_list_row_model.h"

void WordListRowModel::setRows(QList<WordListRow> rows)
{
    // Sizes are compared first, so the loop never reads past the held rows. Two empty lists count
    // as equal and signal nothing.
    bool sameLayout = rows.size() == _rows.size();
    for (qsizetype i = 0; sameLayout && i < rows.size(); ++i)
        sameLayout = rows[i].sameLayout(_rows[i]);
    if (!sameLayout) {
        beginResetModel();
        _rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].enabled == _rows[i].enabled && rows[i].selected == _rows[i].selected)
            continue;
        // Stored before the signal, as views may read data() while handling it.
        _rows[i] = rows[i];
        const QModelIndex changed = index(int(i), 0);
        Q_EMIT dataChanged(changed, changed, {EnabledRole, SelectedRole});
    }
}

QVariant WordListRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const WordListRow& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case ReplacementRole:
        return row.replacement;
    case CaretRole:
        return row.caret;
    case EnabledRole:
        return row.enabled;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}
