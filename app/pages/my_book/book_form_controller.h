#pragma once
// The logic of the book form, in both forms: a new book inside a category, or the edit of an
// existing book. It keeps the four texts and the cover until the form is saved, copies a picked
// cover into the cover folder's waiting place (BookCoverCopy) and moves it into the cover folder
// when the form is saved, and saves. A pick not saved goes with the form. A form with a store
// error keeps what was typed and its pick.
#include "app/database/tables/write_book_box.h"
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <optional>

class BookFormController : public QObject {
    Q_OBJECT
public:
    static inline const QString kEmptyName = QStringLiteral("请输入书名");
    static inline const QString kPlaceholderCover = QStringLiteral(":/assets/images/book/ic_cover_add.png");

    // A new book in category `pid`.
    static BookFormController* forNewBook(qint64 pid, const QString& coverFolder, QObject* parent = nullptr);
    // The edit of book `bookId`, read from the store now (absent when there is no such book).
    static BookFormController* forBook(qint64 bookId, const QString& coverFolder, QObject* parent = nullptr);

    bool isNew() const { return !_bookId; }
    const std::optional<WriteBookBox>& book() const { return _book; }

    QString name, author, label, description;

    // The cover the form shows: the chosen or current cover, else the default cover, else the
    // placeholder.
    QString shownCover() const;
    bool hasCover() const { return !_coverPath.isEmpty(); }
    const QString& coverFileName() const { return _coverFileName; }

    // Copies the picked picture in; on an error the form is as it was.
    platform::Status pickCover(const QString& pickedPath);
    void removeCover();

    // Saves the form; the error is the toast to show (the form stays open). A picked cover whose
    // file is gone is refused with BookCoverCopy::kPickGone.
    platform::Status saveBook();

    ~BookFormController() override;

Q_SIGNALS:
    void coverChanged();

private:
    BookFormController(std::optional<qint64> bookId, qint64 pid, const QString& coverFolder, QObject* parent);
    // The waiting pick, deleted (none: nothing).
    void discardPick();
    // Writes the form's row (the cover name as it now stands).
    platform::Status storeBook();

    std::optional<qint64> _bookId;
    qint64 _pid = 0;
    QString _coverFolder;
    std::optional<WriteBookBox> _book;
    QString _coverFileName;
    QString _coverPath;
    QString _pendingPath;  // the pick waiting for the save, empty when none
    QString _defaultCover;
};
