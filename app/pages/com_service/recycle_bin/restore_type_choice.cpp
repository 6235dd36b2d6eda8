/*
 * Finds the category, and if needed the book, that a restored record goes to, and reports the ids
 * through a callback. chooseRestoreBookAndType opens the book chooser and passes the chosen book's
 * categories to chooseRestoreType, which settles the category.
 */
#include "app/pages/com_service/recycle_bin/restore_type_choice.h"

#include "app/database/tables/write_book_box.h"
#include "app/router/route_map.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

using namespace Qt::StringLiterals;

// With a single category chosen runs before this returns; with several it runs later, from the
// dialog. After an error or an empty list it does not run.
void chooseRestoreType(const platform::Result<QList<RestoreType>>& types, const QString& noneToast,
                       std::function<void(qint64 typeId)> chosen)
{
    if (!types.ok()) {
        RvToast::showNormal(types.error());
        return;
    }
    // A copy, because the dialog's callbacks outlive the types reference.
    const QList<RestoreType> list = types.value();
    if (list.isEmpty()) {
        RvToast::showNormal(noneToast);
        return;
    }
    if (list.size() == 1) {
        chosen(list.first().id);
        return;
    }
    RvDialog::showReasonDialog(
        [list, chosen](int index) {
            // With three categories 0 to 2 choose one; -1 or 3 is dropped.
            if (index >= 0 && index < list.size())
                chosen(list[index].id);
        },
        450, [list](int index) { return list.value(index).name; }, u"恢复到分类..."_s, int(list.size()));
}

void chooseRestoreBookAndType(std::function<platform::Result<QList<RestoreType>>(qint64 bookId)> typesOf,
                              const QString& noneToast, std::function<void(qint64 typeId, qint64 bookId)> chosen)
{
    RouteMap::goChooseBookPage([typesOf, noneToast, chosen](const WriteBookBox& book) {
        // The id is copied because the category dialog may answer after the book reference has
        // ended.
        chooseRestoreType(typesOf(book.id), noneToast, [chosen, bookId = book.id](qint64 typeId) {
            chosen(typeId, bookId);
        });
    });
}
