/*
 * Shows a list of books as a drop-down and reports the chosen one. An owner first fills its list
 * and selection with loadChoice, then passes both to syncIn at each rebuild, which either updates
 * the drop-down it has or makes another. The list, the selection and the keys belong to the owner
 * and have to be kept between calls; the inner menu holds what is shown.
 */
#include "app/widgets/choose_book_drop_view.h"

#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/record_drop_menu.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStringList>

using namespace Qt::StringLiterals;

QString ChooseBookDropView::label(const WriteBookBox& book)
{
    // The entry for no book is recognised by its name, not by its id. A book named A shows as 《A》.
    return book.name == kNoBook ? book.name : u"《"_s + book.name + u"》"_s;
}

ChooseBookDropView::ChooseBookDropView(const QList<WriteBookBox>& books, const std::optional<WriteBookBox>& selected,
                                       OnChanged onChanged, bool compact, std::optional<QColor> background,
                                       QWidget* parent)
    : QWidget(parent), _compact(compact)
{
    setObjectName(u"chooseBookDropView"_s);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    auto* box = new QFrame;
    box->setObjectName(u"chooseBookBox"_s);
    const auto& theme = RvThemeManager::getCommonConfig();
    const QColor fill = background.value_or(Qt::transparent);
    const QColor border = QColor::fromRgba(theme.dividerColor.value_or(0xFFEEEEEE));
    // The rule is tied to the object name, so that frames inside the box do not inherit its
    // border. The colours are written with their alpha, so a clear fill becomes #00000000 and not
    // opaque black.
    box->setStyleSheet(u"QFrame#chooseBookBox { background: %1; border-radius: 4px; border: %2; }"_s.arg(
        fill.name(QColor::HexArgb), compact ? u"none"_s : u"1px solid "_s + border.name(QColor::HexArgb)));
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(10, 5, 10, 5);
    outer->addWidget(box);

    _menu = new RecordDropMenu<WriteBookBox>(books, selected, &ChooseBookDropView::label,
                                             [onChanged = std::move(onChanged)](const WriteBookBox& book) {
                                                 if (onChanged)
                                                     onChanged(book);
                                             });
    QFont font = _menu->font();
    font.setPixelSize(compact ? 14 : 16);
    _menu->setFont(font);
    _menu->setIconSize(QSize(compact ? 20 : 30, compact ? 20 : 30));
    inner->addWidget(_menu);
}

void ChooseBookDropView::setSelected(const std::optional<WriteBookBox>& book)
{
    _menu->setSelected(book);
}

std::optional<WriteBookBox> ChooseBookDropView::shown() const
{
    return _menu->selected();
}

WriteBookBox ChooseBookDropView::noBook()
{
    WriteBookBox none;
    none.id = 0;
    none.name = kNoBook;
    return none;
}

WriteBookBox ChooseBookDropView::pick(const QList<WriteBookBox>& books, qint64 id)
{
    // The first match wins. Id 0 finds the entry made by noBook, and so does an id that is no
    // longer in a list from loadChoice, because that entry stands first.
    for (const WriteBookBox& book : books)
        if (book.id == id)
            return book;
    return books.isEmpty() ? WriteBookBox{} : books.first();
}

platform::Status ChooseBookDropView::loadChoice(QList<WriteBookBox>& books, std::optional<WriteBookBox>& selected,
                                               qint64 bookId)
{
    // The shelf goes into a local first, so that an error returns before the caller's list or
    // selection is touched.
    auto shelf = WriteBookDao::getAll(true);
    if (!shelf.ok())
        return platform::Status::failure(shelf.error());
    books = std::move(shelf).value();
    books.prepend(noBook());
    if (!selected)
        selected = pick(books, bookId);
    return platform::Status::success();
}

ChooseBookDropView* ChooseBookDropView::syncIn(QWidget* row, ChooseBookDropView* current, QStringList& keys,
                                               const QList<WriteBookBox>& books,
                                               const std::optional<WriteBookBox>& selected, OnChanged onChanged,
                                               bool compact, std::optional<QColor> background)
{
    QStringList shown;
    // One key per book, such as "7|A" for id 7 and name A. A renamed, added, removed or moved book
    // therefore changes the keys and leads to a new drop-down.
    for (const WriteBookBox& book : books)
        shown.append(QString::number(book.id) + u'|' + book.name);
    // On a match only the selection is passed on: onChanged, compact and background go unused, and
    // the drop-down keeps those it was made with.
    if (current && shown == keys) {
        current->setSelected(selected);
        return current;
    }
    keys = shown;
    // Deletion waits for the event loop, so a rebuild started from the old drop-down's own
    // callback does not destroy it while it is still running.
    if (current)
        current->deleteLater();
    auto* made = new ChooseBookDropView(books, selected, std::move(onChanged), compact, background);
    // The row must already have a layout. Adding the widget gives it the row as parent, which then
    // owns it.
    row->layout()->addWidget(made);
    return made;
}
