/*
 * Keeps a chosen book and a chosen volume in step across two drop-downs. Picking a book runs
 * initData, which rereads the volumes and replaces the volume menu; picking a volume only records
 * it. confirm() then hands out both or says which is missing.
 */
#include "app/pages/my_book/book_juan_drop_view.h"

#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_drop_menu.h"
#include "app/pages/my_book/juan_drop_menu.h"
#include "lumenkit/utils/toast_util.h"

#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

BookJuanDropView::BookJuanDropView(const QList<WriteBookBox>& books, qint64 bookId, qint64 juanId, QWidget* parent)
    : QWidget(parent), _books(books), _juanId(juanId)
{
    setObjectName(u"bookJuanDropView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(16);
    // Runs before either menu exists, so that the book menu can be built with its selection. The
    // null tests in initData and rebuildJuanMenu cover this first call, and the volume menu is
    // built at the end of the constructor.
    initData(bookId);
    _bookMenu = new BookDropMenu(_books, _book, [this](const WriteBookBox& book) { initData(book.id); });
    column->addWidget(borderedDropFrame(_bookMenu));
    QWidget* juanFrame = borderedDropFrame(nullptr);
    _juanSlot = static_cast<QVBoxLayout*>(juanFrame->layout());
    column->addWidget(juanFrame);
    rebuildJuanMenu();
}

void BookJuanDropView::initData(qint64 bookId)
{
    // Cleared first, so a book without volumes, or a failed read, leaves no volume of the previous
    // book selected.
    _juan.reset();
    auto match = std::find_if(_books.cbegin(), _books.cend(), [&](const WriteBookBox& b) { return b.id == bookId; });
    if (match != _books.cend())
        _book = *match;
    else if (!_book && !_books.isEmpty())
        _book = _books.first();
    _juans.clear();
    if (_book) {
        auto juans = WriteJuanDao::getAllByBookId(_book->id, true);
        if (juans.ok())
            _juans = std::move(juans).value();
        else
            RvToast::showNormal(juans.error());
    }
    if (!_juans.isEmpty()) {
        auto asked = std::find_if(_juans.cbegin(), _juans.cend(), [&](const WriteJuanBox& j) { return j.id == _juanId; });
        _juan = asked != _juans.cend() ? *asked : _juans.first();
    }
    if (_bookMenu)
        _bookMenu->setSelected(_book);
    rebuildJuanMenu();
}

void BookJuanDropView::rebuildJuanMenu()
{
    if (!_juanSlot)
        return;
    // Deleting the widget also takes it out of the layout; on the first call the pointer is null
    // and the delete does nothing.
    delete _juanMenu;
    _juanMenu = new JuanDropMenu(_juans, _juan, [this](const WriteJuanBox& juan) { chooseJuan(juan); });
    _juanSlot->addWidget(_juanMenu);
}

// No rebuild here: it would delete the menu that is reporting the choice.
void BookJuanDropView::chooseJuan(const WriteJuanBox& juan) { _juan = juan; }

std::optional<std::pair<WriteBookBox, WriteJuanBox>> BookJuanDropView::confirm() const
{
    if (!_book) {
        RvToast::showNormal(kChooseBook);
        return std::nullopt;
    }
    if (!_juan) {
        RvToast::showNormal(kChooseJuan);
        return std::nullopt;
    }
    return std::pair(*_book, *_juan);
}
