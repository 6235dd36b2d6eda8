// Order and numbering of listed chapters: the changes of the chapter tree and the sort pages are
// applied to the rows as stored at that moment, so a list read earlier never writes back an old
// text or a row deleted for good since.
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/order_changes.h"
#include "app/database/db_manager/write_chapter_dao.h"

#include <QPointer>

using platform::Result;
using platform::Status;

Result<QList<WriteChapterBox>> WriteChapterDao::getStoredByIds(const QList<qint64>& ids)
{
    LET(found, dao::box<WriteChapterBox>().getMany(ids));
    QList<WriteChapterBox> rows;
    rows.reserve(found.size());
    for (auto& row : found) {
        if (row)
            rows.append(std::move(*row));
    }
    return rows;
}

Result<QList<WriteChapterBox>> WriteChapterDao::applyOrderChanges(const QList<OrderChange>& changes)
{
    using C = WriteChapterBox_;
    LET(stored, dao::applyOrderChanges<WriteChapterBox>(
                    changes,
                    [](WriteChapterBox& row, const OrderChange& change) {
                        if (change.bumpVersion)
                            row.version += 1;
                    },
                    {C::version}, {C::content}));
    ChapterChangeNotifier::instance().announce(stored);
    return stored;
}

void WriteChapterDao::applyOrderChangesAside(const QList<OrderChange>& changes, QObject* context,
                                             std::function<void(Result<QList<WriteChapterBox>>)> done)
{
    using C = WriteChapterBox_;
    using platform::objectstore::Value;
    using ChapterBox = platform::objectstore::Box<WriteChapterBox>;
    platform::objectstore::AsideChanges updates;
    updates.updates.reserve(changes.size());
    QList<qint64> ids;
    ids.reserve(changes.size());
    for (const OrderChange& change : changes) {
        auto update = ChapterBox::asideUpdate(change.id, {C::sortIndex.id()}, {Value(change.sortIndex)});
        if (change.name) {
            update.properties.append(C::name.id());
            update.values.append(Value(*change.name));
        }
        if (change.updateTime) {
            update.properties.append(C::updateTime.id());
            update.values.append(Value(*change.updateTime));
        } else {
            update.steppedUp.append(C::updateTime.id());
        }
        if (change.bumpVersion)
            update.steppedUp.append(C::version.id());
        updates.updates.push_back(std::move(update));
        ids.append(change.id);
    }
    // Announced even when the caller is gone by then: the notifier lives as long as the process.
    ChapterChangeNotifier& notifier = ChapterChangeNotifier::instance();
    QPointer<QObject> caller(context);
    const auto answer = [&notifier, caller, done](Result<QList<WriteChapterBox>> stored) {
        if (stored.ok() && !stored->isEmpty()) {
            notifier.announce(*stored);
            dao::stampEditTime();
        }
        if (caller)
            done(std::move(stored));
    };
    dao::store().writeAside(std::move(updates), &notifier, [&notifier, ids, answer](Result<qint64> written) {
        if (!written.ok()) {
            answer(platform::Error{written.error()});
            return;
        }
        // The rows as stored are read on the store's reading thread too: thousands of rows spread
        // over the pages of their texts. Rows read while a newer change was announced may be
        // older than it, and are read again here.
        const quint64 seen = notifier.deliveries();
        const auto rows = [ids] { return dao::box<WriteChapterBox>().query(C::id.oneOf(ids)).without(C::content); };
        rows().findAside({}, &notifier, [&notifier, seen, rows, answer](Result<QList<WriteChapterBox>> stored) {
            answer(notifier.deliveries() == seen ? std::move(stored) : rows().find());
        });
    });
}
