#pragma once
// The rows of a word-list page as the list paints them: the shown text and, for an auto-replace
// rule, its replacement with the caret and its switch, plus the row's pick in batch mode. A new
// set of rows that differs from the shown one only in switches and picks changes those rows in
// place (a tap in batch mode repaints one row); any other change lays the list out anew.
#include <QAbstractListModel>
#include <QList>
#include <QString>

struct WordListRow {
    QString text;        // a phrase's title, a word, a rule's typed text
    QString replacement; // a rule's replacement
    qint64 caret = 0;    // the caret offset in the replacement
    bool enabled = true; // a rule's switch
    bool selected = false;

    bool sameLayout(const WordListRow& other) const
    {
        return text == other.text && replacement == other.replacement && caret == other.caret;
    }
};

class WordListRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int ReplacementRole = Qt::UserRole + 1;
    static constexpr int CaretRole = Qt::UserRole + 2;
    static constexpr int EnabledRole = Qt::UserRole + 3;
    static constexpr int SelectedRole = Qt::UserRole + 4;

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<WordListRow> rows);
    const QList<WordListRow>& rows() const { return _rows; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<WordListRow> _rows;
};
