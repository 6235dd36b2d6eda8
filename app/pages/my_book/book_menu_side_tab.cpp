#include "app/pages/my_book/book_menu_side_tab.h"

#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

BookMenuHost bookMenuHostOf(const SideTabInputs& inputs)
{
    BookMenuHost host;
    host.bookId = inputs.bookId;
    host.editChapterId = inputs.chapterId;
    host.fixRightChapterId = inputs.fixRightId;
    host.fixLeftChapterId = inputs.fixLeftId;
    host.floatingChapterId = inputs.floatingId;
    // The tree's side-tab presentation is the one with a tap handler: it is always given, and
    // does nothing while the editor gave none.
    host.onChapterTap = [tap = inputs.onChapterTap](qint64 id, bool needSave) {
        if (tap)
            tap(id, needSave);
    };
    host.onOpenFloating = inputs.onFloating;
    host.onOpenRight = inputs.onStickRight;
    host.onOpenLeft = inputs.onStickLeft;
    host.textColor = inputs.textColor;
    return host;
}

void registerBookMenuSideTab(SideTabPanels& panels)
{
    panels.add(
        QStringLiteral("menu"), [](const SideTabInputs& inputs) { return new BookMenuPage(bookMenuHostOf(inputs)); },
        [](QWidget* panel, const SideTabInputs& inputs) {
            if (auto* page = qobject_cast<BookMenuPage*>(panel))
                page->setHost(bookMenuHostOf(inputs));
        });
}
