/*
 * Creates the notice on the first call to instance() and returns that same object from then on.
 */
#include "app/pages/my_book/book_detail/card_saved_notice.h"

CardSavedNotice& CardSavedNotice::instance()
{
    static CardSavedNotice notice;
    return notice;
}
