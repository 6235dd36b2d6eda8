#pragma once
// The move page's logic: walks the category tree from the top, never offering the record being
// moved (so a category cannot go into itself or below itself), and puts the record into the level
// reached. The record is re-read when moved and only its parent and update time change; one
// deleted meanwhile is not stored again. A move the store refuses (a sync put the target below
// the moved category meanwhile) is told and the page stays for another choice.
#include "app/pages/my_book/move_book_to_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QVariant>

class MoveBookToController : public RvPageController {
    Q_OBJECT
public:
    // bookId: the book or category to move.
    explicit MoveBookToController(qint64 bookId = 0, QObject* parent = nullptr);

    MoveBookToState state;

    void onRefresh();
    void addType(const QString& name, qint64 id);
    void goType(int crumbIndex);
    void move();

Q_SIGNALS:
    // The page is done (moved, or the record is gone).
    void closeRequested(const QVariant& result);

protected:
    void onInit() override;
};
