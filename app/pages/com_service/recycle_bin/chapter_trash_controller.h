#pragma once
// The logic of one chapter list of the recycle bin: trashed chapters (isGang false) or trashed
// outline items (isGang true), whose name or text holds the search text (letter case ignored),
// the most recently trashed first. From a row the user opens the read-only view, restores the
// record into a chosen book (and volume), or deletes it for good.
//
// After a restore the bin opened from the chapter editor (fromEdit) refreshes the editor's
// registered chapter tree or outline list; opened from the services home it opens the book's
// detail page. Each change asks the list to reload through reloadWanted.
//
// A picker or confirmation answered after the list went still stores its answer, and refreshes
// nothing.
#include "app/pages/com_service/recycle_bin/chapter_trash_restore.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>

struct WriteChapterBox;

// What a card of the list shows of one record.
struct ChapterTrashRow {
    qint64 id = 0;
    QString name;
    QString preview; // the first 200 characters of the text, once read (see readPreviews)
    QString count; // the number and "字", as the count display preference (`showType`) says
    qint64 deleteTime = 0; // when it went into the bin

    // When it went into the bin as the card says it now, e.g. "3分钟前 加入废纸篓". Made as a card
    // is painted: a bin of thousands of rows paints a few.
    QString timeText() const;

    static ChapterTrashRow of(const WriteChapterBox& record, qint64 showType);
};
Q_DECLARE_METATYPE(ChapterTrashRow)

class ChapterTrashController : public QObject {
    Q_OBJECT
public:
    static inline const QString kDeleted = QStringLiteral("已删除");

    ChapterTrashController(bool isGang, bool fromEdit, QObject* parent = nullptr);

    bool isGang() const { return _isGang; }
    bool fromEdit() const { return _fromEdit; }
    // "章节" or "大纲".
    QString kindWord() const;

    // Reads the list, without the previews; a store error is shown and the rows stay as they were.
    void load(const QString& searchText);
    // The same on the store's reading thread, for a search through every trashed text: the rows
    // change once read. A load or search asked for after it wins: its rows are never shown.
    void search(const QString& searchText);
    const QList<ChapterTrashRow>& rows() const { return _rows; }
    // The previews of these rows' chapters by id, as their cards show them: a list of thousands
    // shows its first cards before it reads the others'. A store error gives none.
    QHash<qint64, QString> readPreviews(const QList<qint64>& ids) const;

    // The row's actions: the read-only view (the list reloads when it closes), the restore through
    // the pickers, and the purge after its confirmation.
    void goDetail(qint64 id);
    void restoreTo(qint64 id);
    void deleteForever(qint64 id);

    // What follows the pickers and the confirmation.
    void restoreChosen(qint64 id, const chapter_trash::Target& target);
    void deleteConfirmed(qint64 id);

Q_SIGNALS:
    void reloadWanted();
    // The rows were read again (by load or search).
    void rowsChanged();

private:
    // The failure toast ("章节不存在或已被删除" for a row gone meanwhile) and a reload.
    void failed(const platform::Status& status);
    void refreshEditorList();
    // Shows these records, read just now.
    void take(const QList<WriteChapterBox>& records);

    bool _isGang;
    bool _fromEdit;
    QList<ChapterTrashRow> _rows;
    quint64 _asked = 0; // loads and searches asked for: only the newest one's rows are taken
};
