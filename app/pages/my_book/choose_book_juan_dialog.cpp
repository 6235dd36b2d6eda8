/*
 * Puts the drop-down view into a custom dialog and links it to the confirm button, whose handler
 * takes the choice from the view, closes the route and then runs the callback.
 */
#include "app/pages/my_book/choose_book_juan_dialog.h"

#include "app/pages/my_book/book_juan_drop_view.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QPointer>
#include <memory>

void ChooseBookJuanDialog::show(const QString& title, const QList<WriteBookBox>& books, OnConfirm onConfirm,
                                qint64 bookId, qint64 juanId)
{
    // The confirm handler is made before the view exists, so both lambdas share this holder; its
    // QPointer turns null once the view is destroyed.
    auto view = std::make_shared<QPointer<BookJuanDropView>>();
    RvCustomDialogOptions dialog;
    dialog.title = title;
    dialog.width = kWidth;
    // The drop-downs take the dialog's width, not their own natural one.
    dialog.expandContent = true;
    // The confirm closes the dialog only with a complete choice.
    dialog.closeWhenTapRight = false;
    dialog.onRightTap = [view, onConfirm = std::move(onConfirm)] {
        BookJuanDropView* body = *view;
        if (!body)
            return;
        const auto choice = body->confirm();
        if (!choice)
            return;
        *view = nullptr;
        // The holder is already empty here, so another tap while the route closes returns early
        // and the callback runs once.
        RvModalRoute::closeRouteOf(body);
        if (onConfirm)
            onConfirm(choice->first, choice->second);
    };
    RvDialog::showCustomDialog(
        [view, books, bookId, juanId] {
            auto* body = new BookJuanDropView(books, bookId, juanId);
            *view = body;
            return static_cast<QWidget*>(body);
        },
        dialog);
}
