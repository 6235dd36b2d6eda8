#pragma once
// The book-and-volume picker dialog (moving chapters to a volume of any book): a
// BookJuanDropView under the given title, 400 wide. "确认" with a book and a volume closes it and
// then hands them over; without one it stays open and says what is missing. Nothing runs when
// it is cancelled or dismissed.
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"

#include <QList>
#include <QString>
#include <functional>

class ChooseBookJuanDialog {
public:
    using OnConfirm = std::function<void(const WriteBookBox& book, const WriteJuanBox& juan)>;

    static constexpr int kWidth = 400;

    // `books` at least one; `bookId` and `juanId` the selection to start from.
    static void show(const QString& title, const QList<WriteBookBox>& books, OnConfirm onConfirm, qint64 bookId,
                     qint64 juanId);
};
