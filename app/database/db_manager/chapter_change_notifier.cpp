#include "app/database/db_manager/chapter_change_notifier.h"

#include <QHash>
#include <QSet>

const WriteChapterBox* ChapterChanges::find(qint64 id) const
{
    for (const WriteChapterBox& row : stored)
        if (row.id == id)
            return &row;
    return nullptr;
}

ChapterChangeNotifier& ChapterChangeNotifier::instance()
{
    // Lives as long as the process, like the store it speaks for: a listener may still disconnect
    // from it at exit.
    static auto* notifier = new ChapterChangeNotifier;
    return *notifier;
}

void ChapterChangeNotifier::announce(const QList<WriteChapterBox>& stored)
{
    add(stored, {});
}

void ChapterChangeNotifier::announceRemoved(const QList<qint64>& ids)
{
    add({}, ids);
}

void ChapterChangeNotifier::add(const QList<WriteChapterBox>& stored, const QList<qint64>& removed)
{
    _stored.reserve(_stored.size() + stored.size());
    for (const WriteChapterBox& row : stored) {
        _stored.append(row);
        // Listeners take fields, never the text; the text is not kept alive here either.
        _stored.last().content = QString();
    }
    _removed.append(removed);
    if (_levels.isEmpty())
        deliver();
}

void ChapterChangeNotifier::beginTransaction()
{
    _levels.append({_stored.size(), _removed.size()});
}

void ChapterChangeNotifier::endTransaction(bool committed)
{
    Q_ASSERT(!_levels.isEmpty());
    if (_levels.isEmpty())
        return;
    const Mark mark = _levels.takeLast();
    if (!committed) {
        _stored.resize(mark.stored);
        _removed.resize(mark.removed);
    }
    if (_levels.isEmpty())
        deliver();
}

void ChapterChangeNotifier::deliver()
{
    if (_stored.isEmpty() && _removed.isEmpty())
        return;
    ++_deliveries;
    ChapterChanges changes;
    // Each id once, at its first place, with its last write; a row removed for good afterwards
    // is announced as removed only.
    const QSet<qint64> removed(_removed.begin(), _removed.end());
    QHash<qint64, qsizetype> at;
    for (WriteChapterBox& row : _stored) {
        if (removed.contains(row.id))
            continue;
        if (auto it = at.constFind(row.id); it != at.constEnd()) {
            changes.stored[*it] = std::move(row);
            continue;
        }
        at.insert(row.id, changes.stored.size());
        changes.stored.append(std::move(row));
    }
    QSet<qint64> listed;
    for (qint64 id : _removed)
        if (!listed.contains(id)) {
            listed.insert(id);
            changes.removed.append(id);
        }
    _stored.clear();
    _removed.clear();
    Q_EMIT chaptersChanged(changes);
}
