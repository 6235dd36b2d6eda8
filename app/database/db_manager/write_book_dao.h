#pragma once
// Books and the shelf's categories: one record type (WriteBookBox, isType true for a category),
// one tree by pid (0: the top of the shelf).
#include "app/database/tables/write_book_box.h"
#include "platform/core/result.h"

#include <QList>
#include <optional>

class WriteBookDao {
public:
    // A new book with its default content (four outline items, a volume with its first chapter
    // and the card type "角色"), all in one transaction. False when the store gave no usable id.
    static platform::Result<bool> addBook(const QString& name, const QString& author, const QString& picUrl,
                                          const QString& label, const QString& description, qint64 pid);
    static platform::Result<qint64> addBookType(const QString& name, qint64 pid);
    // A book without default content; the importer adds its volumes and chapters.
    static platform::Result<qint64> importBook(const QString& name, qint64 pid);

    static platform::Result<std::optional<WriteBookBox>> getBookById(qint64 id);
    static platform::Result<QList<WriteBookBox>> getAll(bool createTimeDescending);
    // One level of the shelf. Rows without a stored pid, or whose parent category is gone, belong
    // to the top level (0) only.
    static platform::Result<QList<WriteBookBox>> getAllWithPid(qint64 pid);
    static platform::Result<QList<WriteBookBox>> getAllType(qint64 excludeId, qint64 pid);
    static platform::Result<QList<WriteBookBox>> getAllHasJuan();
    // With a text: books of every level whose name, author or label contains it (any case).
    // Without: one level, as getAllWithPid. Each found row gets its child count, each category its book count.
    static platform::Result<QList<WriteBookBox>> search(const QString& text, qint64 pid);
    static platform::Result<qint64> count();
    static platform::Result<qint64> countWithTypeAndPid(qint64 pid);
    // Books below a category at any depth; a cycle of parent ids is walked once.
    static platform::Result<qint64> countChildBookQty(qint64 id);
    static platform::Result<bool> existPicUrl(const QString& picUrl);
    // Stores pid 0 for rows written without one, leaving their update times alone (start-up).
    static platform::Status resetUnsetPid();

    // Saves the row as given (null does nothing). A category is never put inside itself or one of
    // its own sub-categories: such a save is refused with an error.
    static platform::Status update(const WriteBookBox* book);
    static platform::Status putAll(QList<WriteBookBox> books);
    // A level's new order: each row still stored gets its place in the list as sortIndex (0, 1, …)
    // and updateTime now, in one transaction. Rows are re-read by id, so nothing else of a row
    // changes and a row deleted meanwhile stays deleted.
    static platform::Status saveSortOrder(const QList<qint64>& ids);
    // Removes a book or category with its volumes, chapters, histories, marks and card types
    // (each with a delete record) and moves its setting cards to the recycle bin.
    static platform::Status deleteBook(qint64 id);

    static inline const QString kCannotMoveIntoItself = QStringLiteral("不能移动到自身或其子分类中");

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<WriteBookBox> remote);

private:
    static platform::Result<qint64> addShelfRow(const QString& name, qint64 pid, bool isType);
};
