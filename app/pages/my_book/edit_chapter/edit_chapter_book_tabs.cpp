/*
 * Turns the clicks on the book strip into controller calls and, on refresh(), hands the
 * controller's tabs, colours and book name to the base tab bar.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_book_tabs.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"

#include <QPointer>

EditChapterBookTabs::EditChapterBookTabs(EditChapterController& controller, QWidget* parent)
    : BrowserTabBar(callbacksFor(controller), parent), _controller(controller)
{
}

// Static because its result is an argument to the base constructor, which runs before _controller
// is bound.
BrowserTabBar::Callbacks EditChapterBookTabs::callbacksFor(EditChapterController& controller)
{
    QPointer<EditChapterController> guard(&controller);
    Callbacks callbacks;
    callbacks.onSelect = [guard](const BrowserTab& tab) {
        if (guard)
            guard->changeToBook(tab.id);
    };
    callbacks.onClose = [guard](const BrowserTab& tab) {
        if (guard)
            guard->closeBook(tab.id);
    };
    callbacks.onSecondaryClick = [guard] {
        // The editor may be gone by the time the picker answers.
        RouteMap::goChooseBookPage([guard](const WriteBookBox& book) {
            // A closed controller can still be alive as an object, so the pointer check alone
            // would let a late choice open a book in it.
            if (guard && !guard->isClosed())
                guard->chooseBook(book.id);
        });
    };
    return callbacks;
}

QString EditChapterBookTabs::tooltipFor(const QString& bookName)
{
    return QStringLiteral("右键点击可切换作品，当前作品《") + bookName + QStringLiteral("》");
}

void EditChapterBookTabs::refresh()
{
    const EditChapterState& s = _controller.state;
    // Without a text colour both colours are passed on unset; otherwise unselected tabs get it at
    // half opacity.
    std::optional<QColor> unselected;
    if (s.textColor)
        unselected = ThemeUtils::withOpacity(*s.textColor, 0.5);
    setTabs(s.bookTabs, s.currentBookId(), s.textColor, unselected);
    setTooltip(tooltipFor(s.book ? s.book->name : QString()));
}
