#include "app/pages/my_book/book_form_controller.h"

#include "app/database/db_manager/write_book_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_cover_copy.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

BookFormController::BookFormController(std::optional<qint64> bookId, qint64 pid, const QString& coverFolder,
                                       QObject* parent)
    : QObject(parent), _bookId(bookId), _pid(pid), _coverFolder(coverFolder)
{
    const QString defaultName = WriteSpUtil::getDefBgPic();
    if (!defaultName.isEmpty()) {
        const QString path = _coverFolder + QFileInfo(defaultName).fileName();
        if (QFileInfo(path).isFile())
            _defaultCover = path;
    }
}

BookFormController* BookFormController::forNewBook(qint64 pid, const QString& coverFolder, QObject* parent)
{
    return new BookFormController(std::nullopt, pid, coverFolder, parent);
}

BookFormController* BookFormController::forBook(qint64 bookId, const QString& coverFolder, QObject* parent)
{
    auto* form = new BookFormController(bookId, 0, coverFolder, parent);
    auto row = WriteBookDao::getBookById(bookId);
    if (row.ok() && row.value()) {
        form->_book = row.value();
        form->name = form->_book->name;
        form->author = form->_book->author.value_or(QString());
        form->label = form->_book->label.value_or(QString());
        form->description = form->_book->description.value_or(QString());
        form->_coverFileName = form->_book->picUrl.value_or(QString());
        if (!form->_coverFileName.isEmpty()) {
            WriteBookBox copy = *form->_book;
            form->_coverPath = RecordHelpers::getBgPicUrl(copy, coverFolder);
        }
    }
    return form;
}

QString BookFormController::shownCover() const
{
    if (!_coverPath.isEmpty() && QFileInfo(_coverPath).isFile())
        return _coverPath;
    if (!_defaultCover.isEmpty())
        return _defaultCover;
    return kPlaceholderCover;
}

BookFormController::~BookFormController()
{
    discardPick();
}

void BookFormController::discardPick()
{
    if (_pendingPath.isEmpty())
        return;
    QFile::remove(_pendingPath);  // one that cannot go stays in the waiting place, unused
    _pendingPath.clear();
}

platform::Status BookFormController::pickCover(const QString& pickedPath)
{
    const QString waiting = BookCoverCopy::pendingFolder(_coverFolder);
    auto copied = BookCoverCopy::copyInto(pickedPath, waiting, ToolsClock::currentTimeMillis());
    if (!copied.ok())
        return platform::Status::failure(copied.error());
    // The new pick may have the name of an earlier one whose file went: that name is the new file's now.
    if (waiting + copied.value() == _pendingPath)
        _pendingPath.clear();
    discardPick();
    _coverFileName = copied.value();
    _pendingPath = waiting + _coverFileName;
    _coverPath = _pendingPath;
    Q_EMIT coverChanged();
    return platform::Status::success();
}

void BookFormController::removeCover()
{
    discardPick();
    _coverFileName.clear();
    _coverPath.clear();
    Q_EMIT coverChanged();
}

platform::Status BookFormController::saveBook()
{
    // The name is kept as typed: a name of spaces is a name.
    if (name.isEmpty())
        return platform::Status::failure(kEmptyName);
    if (_pendingPath.isEmpty())
        return storeBook();
    // The pick joins the cover folder only with the save, so that no clean-up before it can take it.
    auto adopted = BookCoverCopy::adopt(_pendingPath, _coverFolder);
    if (!adopted.ok())
        return platform::Status::failure(adopted.error());
    const QString waitingName = _coverFileName;
    _coverFileName = adopted.value();
    const QString adoptedPath = _coverFolder + _coverFileName;
    const platform::Status stored = storeBook();
    // Not stored: back to waiting, as no book uses it yet and the form may save again.
    if (!stored.ok() && QFile::rename(adoptedPath, _pendingPath)) {
        _coverFileName = waitingName;
        return stored;
    }
    _pendingPath.clear();
    _coverPath = adoptedPath;
    return stored;
}

platform::Status BookFormController::storeBook()
{
    if (isNew()) {
        auto added = WriteBookDao::addBook(name, author, _coverFileName, label, description, _pid);
        if (!added.ok())
            return platform::Status::failure(added.error());
        return platform::Status::success();
    }
    // Read again: the book may have changed or gone while the form was open. A gone book is not
    // re-created; changes by others to other fields are kept.
    auto row = WriteBookDao::getBookById(*_bookId);
    if (!row.ok())
        return platform::Status::failure(row.error());
    std::optional<WriteBookBox> book = std::move(row).value();
    if (!book)
        return platform::Status::success();
    book->name = name;
    book->author = author;
    book->label = label;
    book->description = description;
    if (_coverFileName != _book.value_or(WriteBookBox{}).picUrl.value_or(QString()))
        book->picUrl = _coverFileName;
    book->updateTime = ToolsClock::currentTimeMillis();
    return WriteBookDao::update(&*book);
}
