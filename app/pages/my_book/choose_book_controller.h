#pragma once
// The book picker's logic: walks the shelf's categories and closes the page with the book the
// user picks. The picked book is read again from the store, so the caller gets it as stored now;
// a book deleted meanwhile is not returned and the level is shown again without it.
#include "app/pages/my_book/choose_book_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QVariant>

class ChooseBookController : public RvPageController {
    Q_OBJECT
public:
    using RvPageController::RvPageController;

    ChooseBookState state;

    void onRefresh();
    void addType(const QString& name, qint64 id);
    void goType(int crumbIndex);
    void onBookChosen(const WriteBookBox& book);

Q_SIGNALS:
    // The page is done; the result holds the chosen WriteBookBox.
    void closeRequested(const QVariant& result);

protected:
    void onInit() override;
};
