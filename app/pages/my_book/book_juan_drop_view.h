#pragma once
// The body of the book-and-volume picker: a book drop-down over a volume drop-down. Picking a book
// reads its volumes and selects the volume asked for when that book has it, else its first listed
// volume (the highest sort index), else none. The dialog around it shows the title and the
// "取消"/"确认" buttons; "确认" asks confirm(), which tells what is missing.
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"

#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

class BookDropMenu;
class JuanDropMenu;
class QVBoxLayout;

class BookJuanDropView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kChooseBook = QStringLiteral("请选择作品");
    static inline const QString kChooseJuan = QStringLiteral("请选择分卷");

    // Starts on the book `bookId` (else the first book) and the volume `juanId` of it.
    BookJuanDropView(const QList<WriteBookBox>& books, qint64 bookId, qint64 juanId, QWidget* parent = nullptr);

    // Selects the book with that id (else keeps the one selected, else the first book), reloads
    // its volumes and selects the volume asked for, else the first listed.
    void initData(qint64 bookId);
    // The volume picked in the drop-down.
    void chooseJuan(const WriteJuanBox& juan);

    std::optional<WriteBookBox> selectedBook() const { return _book; }
    std::optional<WriteJuanBox> selectedJuan() const { return _juan; }
    const QList<WriteJuanBox>& juans() const { return _juans; }
    BookDropMenu* bookMenu() const { return _bookMenu; }
    JuanDropMenu* juanMenu() const { return _juanMenu; }

    // The choice for "确认"; none, after a toast saying what is missing, without a book or volume.
    std::optional<std::pair<WriteBookBox, WriteJuanBox>> confirm() const;

private:
    // The volume drop-down shows the book's volumes now.
    void rebuildJuanMenu();

    QList<WriteBookBox> _books;
    qint64 _juanId;
    std::optional<WriteBookBox> _book;
    QList<WriteJuanBox> _juans;
    std::optional<WriteJuanBox> _juan;
    BookDropMenu* _bookMenu = nullptr;
    JuanDropMenu* _juanMenu = nullptr;
    QVBoxLayout* _juanSlot = nullptr;
};
