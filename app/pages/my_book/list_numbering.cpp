/*
 * Works out new places and names for rows in screen order, and copies saved values back into
 * listed rows. The renumber and reorder functions store nothing themselves; they return
 * OrderChange lists for the DAOs. takeStored() is the way back: it matches rows by id and
 * refreshes only the fields such a change can touch.
 */
#include "app/pages/my_book/list_numbering.h"

#include "app/utils/tools_util.h"

#include <QHash>

std::optional<QString> ListNumbering::renumberedName(const QString& name, qint64 number, bool isChinese)
{
    const std::optional<QString> found = Tools::extractChapterNumberString(name);
    // An empty number would be found at position 0, and the new one would be put in front of the
    // name instead of replacing anything.
    if (!found || found->isEmpty())
        return std::nullopt;
    QString renamed = name;
    // Only the first occurrence is replaced: if the number found in "第3章 3天" is "3", number 5
    // gives "第5章 3天".
    const qsizetype at = renamed.indexOf(*found);
    renamed.replace(at, found->size(), isChinese ? Tools::numberToChinese(number) : QString::number(number));
    return renamed;
}

QList<WriteChapterDao::OrderChange> ListNumbering::renumberChapters(const QList<WriteChapterBox>& inOrder,
                                                                    bool isChinese)
{
    QList<WriteChapterDao::OrderChange> changes;
    changes.reserve(inOrder.size());
    for (qsizetype i = 0; i < inOrder.size(); ++i) {
        WriteChapterDao::OrderChange change;
        change.id = inOrder[i].id;
        change.sortIndex = i;
        // Places count from 0 and numbers from 1, so the third row gets sortIndex 2 and number 3.
        // A row without a number still uses one up.
        change.name = renumberedName(inOrder[i].name, i + 1, isChinese);
        change.bumpVersion = change.name.has_value();
        changes.append(std::move(change));
    }
    return changes;
}

QList<WriteJuanDao::OrderChange> ListNumbering::renumberJuans(const QList<WriteJuanBox>& inOrder, bool isChinese)
{
    QList<WriteJuanDao::OrderChange> changes;
    changes.reserve(inOrder.size());
    // The empty last field is the time, which reorderJuans() fills with now.
    for (qsizetype i = 0; i < inOrder.size(); ++i)
        changes.append({inOrder[i].id, i, renumberedName(inOrder[i].name, i + 1, isChinese), std::nullopt});
    return changes;
}

QList<WriteChapterDao::OrderChange> ListNumbering::reorderChapters(const QList<WriteChapterBox>& inOrder, qint64 now,
                                                                   bool bumpVersion)
{
    QList<WriteChapterDao::OrderChange> changes;
    changes.reserve(inOrder.size());
    // The values are matched to the fields by position, so this depends on the order in which
    // OrderChange declares them. The empty name means no renaming.
    for (qsizetype i = 0; i < inOrder.size(); ++i)
        changes.append({inOrder[i].id, i, std::nullopt, bumpVersion, now});
    return changes;
}

QList<WriteJuanDao::OrderChange> ListNumbering::reorderJuans(const QList<WriteJuanBox>& inOrder, qint64 now)
{
    QList<WriteJuanDao::OrderChange> changes;
    changes.reserve(inOrder.size());
    for (qsizetype i = 0; i < inOrder.size(); ++i)
        changes.append({inOrder[i].id, i, std::nullopt, now});
    return changes;
}

namespace list_numbering_detail {

template <class R>
QHash<qint64, const R*> byId(const QList<R>& rows)
{
    QHash<qint64, const R*> found;
    // The map points into the given list, which must outlive it and stay unchanged meanwhile. For
    // a repeated id the last row wins.
    for (const R& row : rows)
        found.insert(row.id, &row);
    return found;
}

} // namespace list_numbering_detail

void ListNumbering::takeStored(QList<WriteChapterBox>& rows, const QList<WriteChapterBox>& stored)
{
    const auto found = list_numbering_detail::byId(stored);
    for (WriteChapterBox& row : rows) {
        // An id that was not stored gives a null pointer, and the row is left alone.
        if (const WriteChapterBox* now = found.value(row.id)) {
            row.name = now->name;
            row.sortIndex = now->sortIndex;
            row.version = now->version;
            row.updateTime = now->updateTime;
        }
    }
}

void ListNumbering::takeStored(QList<WriteJuanBox>& rows, const QList<WriteJuanBox>& stored)
{
    const auto found = list_numbering_detail::byId(stored);
    for (WriteJuanBox& row : rows) {
        if (const WriteJuanBox* now = found.value(row.id)) {
            row.name = now->name;
            row.sortIndex = now->sortIndex;
            row.updateTime = now->updateTime;
        }
    }
}
