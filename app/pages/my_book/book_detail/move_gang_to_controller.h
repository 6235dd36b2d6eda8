#pragma once
// The outline move page's logic: offers every book record (categories too), starts at the top of
// the row's book, walks its folders (never offering the row itself, so a folder cannot go into
// itself or below itself) and moves the row, with a folder's live rows below it at every depth,
// to the folder reached. Nothing is written before move(); the page is left with the target
// {"bookId", "pid"} after a move (also one that changed nothing) and without a result when the
// row is gone.
#include "app/pages/my_book/book_detail/move_gang_to_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QVariant>
#include <QVariantMap>

class MoveGangToController : public RvPageController {
    Q_OBJECT
public:
    // `routeArgs` holds "bookId" (the row's book) and "gangId" (the row).
    explicit MoveGangToController(const QVariantMap& routeArgs = {}, QObject* parent = nullptr);

    MoveGangToState state;

    void onRefresh();
    // Enters a folder of the list.
    void addType(const QString& name, qint64 id);
    // A tapped crumb: back to that folder.
    void goType(int crumbIndex);
    // Another book: its top level.
    void onSelectBook(const WriteBookBox& book);
    void move();

Q_SIGNALS:
    // The page is done: the result map after a move, an invalid value when the row is gone.
    void closeRequested(const QVariant& result);

protected:
    void onInit() override;
};
