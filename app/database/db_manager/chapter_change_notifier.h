#pragma once
// Tells whoever shows a copy of a chapter which chapters the store holds anew. WriteChapterDao
// announces each write it made; the notifier passes it on once it is committed: right away for a
// write outside a transaction, at the outermost commit of dao::inTransaction for one inside (a
// rolled-back transaction, or a rolled-back nested one, announces nothing of what it wrote).
//
// A listener holding a copy of a chapter (an editor pane, a tree row) takes from the announced
// row the fields it does not own and keeps its own text, so that its next save writes none of the
// old values back; a row announced with isDelete set went to the recycle bin. One notifier serves
// the whole process, since the store is one; it knows nothing of who listens.
#include "app/database/tables/write_chapter_box.h"

#include <QList>
#include <QObject>

struct ChapterChanges {
    // The rows as stored after the write, each once (the last write of a transaction), without
    // their text: content is always empty here.
    QList<WriteChapterBox> stored;
    // Ids deleted for good.
    QList<qint64> removed;

    bool isEmpty() const { return stored.isEmpty() && removed.isEmpty(); }
    // The announced row of the chapter, or null.
    const WriteChapterBox* find(qint64 id) const;
};

class ChapterChangeNotifier : public QObject {
    Q_OBJECT
public:
    static ChapterChangeNotifier& instance();

    // What the data-access classes call after a write that succeeded.
    void announce(const QList<WriteChapterBox>& stored);
    void announce(const WriteChapterBox& stored) { announce(QList<WriteChapterBox>{stored}); }
    void announceRemoved(const QList<qint64>& ids);
    // Goes up with each delivery: rows read elsewhere (on the store's reading thread) are
    // announced only if no newer change was delivered while they were read.
    quint64 deliveries() const { return _deliveries; }

    // dao::inTransaction brackets its work with these: announcements wait until the outermost
    // end, and those of a level that did not commit are dropped.
    void beginTransaction();
    void endTransaction(bool committed);

Q_SIGNALS:
    // The committed changes, on the thread that wrote them (the UI thread).
    void chaptersChanged(const ChapterChanges& changes);

private:
    void add(const QList<WriteChapterBox>& stored, const QList<qint64>& removed);
    void deliver();

    // The writes waiting for the outermost commit, in write order (a row written twice is there
    // twice until delivery, so that a level rolled back takes exactly its own writes away).
    QList<WriteChapterBox> _stored;
    QList<qint64> _removed;
    // For each open level, how long each list was when it began.
    struct Mark {
        qsizetype stored = 0;
        qsizetype removed = 0;
    };
    QList<Mark> _levels;
    quint64 _deliveries = 0;
};
