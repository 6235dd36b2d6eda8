#pragma once
// What the lists of records grouped in categories share (the timelines of a book, the mind maps):
// which category is selected, the category name dialog, picking a category by name, a confirmed
// action, a reorder that shows at once and is then stored, a change stored with its update time,
// the dialog of a new record and the move of a record to a book the user picks. Each record kind
// keeps its own store calls and hands them in; texts that differ only in the kind's name ("时间轴",
// "思维导图") are made from it.
#include "app/database/tables/write_book_box.h"
#include "app/pages/my_book/book_detail/timeline_util.h"
#include "app/router/route_map.h"
#include "app/widgets/name_remark_dialog.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/core/result.h"
#include "platform/state/controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace category_list {

inline const QString kEmptyTypeName = QStringLiteral("请输入分类名称");

template <class T>
platform::Status statusOf(const platform::Result<T>& result)
{
    return result.ok() ? platform::Status::success() : platform::Status::failure(result.error());
}

// Marks the selected category: the one the preference `key` names, else the first, which the
// preference then names. Returns the selected id (the stored one when there is no category).
template <class Type>
qint64 markSelected(QList<Type>& types, const QString& key)
{
    qint64 selected = RvSpUtil::getInt(key, 0);
    if (types.isEmpty())
        return selected;
    bool matched = false;
    for (Type& type : types) {
        type.selected = type.id == selected;
        matched = matched || type.selected;
    }
    if (!matched) {
        types.first().selected = true;
        selected = types.first().id;
        platform::ignoreResult(RvSpUtil::setInt(key, selected),
                               "a selection not stored is chosen again on the next load");
    }
    return selected;
}

// The name dialog of a category (`current` empty for a new one); an empty name is refused with
// kEmptyTypeName. The dialog closes when `owner` goes (deleted or, a controller, closed), so a name
// is never confirmed to a list that is gone.
void askTypeName(const QString& title, const QString& current, QObject* owner,
                 std::function<void(const QString&)> onName);

// A confirm dialog; `onConfirm` runs only while `owner` lives.
void confirm(const QString& title, const QString& text, QObject* owner, std::function<void()> onConfirm);

// The user picks one of the categories by name; `onChosen` runs only while `owner` lives.
template <class Type>
void chooseType(const QList<Type>& types, QObject* owner, std::function<void(const Type&)> onChosen)
{
    if (types.isEmpty())
        return;
    QPointer<QObject> guard(owner);
    RvDialog::showReasonDialog(
        [guard, types, onChosen](int index) {
            if (guard && index >= 0 && index < types.size())
                onChosen(types[index]);
        },
        450, [types](int index) { return types.value(index).name; }, QStringLiteral("选择分类"), int(types.size()));
}

// A record goes into one of a book's categories: none, `noneText` is shown; one, at once;
// several, the user picks. A failed load shows its error.
template <class Type>
void intoOneOf(const platform::Result<QList<Type>>& types, const QString& noneText, QObject* owner,
               std::function<void(const Type&)> into)
{
    if (!types.ok()) {
        RvToast::showNormal(types.error());
        return;
    }
    const QList<Type>& list = types.value();
    if (list.isEmpty()) {
        RvToast::showNormal(noneText);
        return;
    }
    if (list.size() == 1) {
        into(list.first());
        return;
    }
    chooseType(list, owner, std::move(into));
}

// Hands `status` on, running `reload` first when it succeeded.
inline platform::Status reloadAfter(const platform::Status& status, const std::function<void()>& reload)
{
    if (status.ok())
        reload();
    return status;
}

// Stores `record` after `change` with a new update time through `store`; `reload` runs once it is
// stored.
template <class Box, class Change, class Store>
platform::Status storeChanged(Box record, Change change, Store store, const std::function<void()>& reload)
{
    change(record);
    record.updateTime = ToolsClock::currentTimeMillis();
    return reloadAfter(store(record), reload);
}

// "新增<kind>": without a category the author is told to make one and its name dialog opens;
// otherwise the name dialog of the new record, whose answer goes to `create`.
void addRecord(bool hasType, const QString& kind, QObject* owner, const std::function<void()>& addType,
               NameRemarkDialog::Store create);

// Moves a record to a book the user picks, into one of its categories as intoOneOf does; a book
// without one is named in the message. `into` gets the book and the category, only while `owner`
// lives.
template <class Type>
void intoBookOfChoice(QObject* owner, const QString& kind,
                      std::function<platform::Result<QList<Type>>(qint64 bookId)> typesOf,
                      std::function<void(const WriteBookBox&, const Type&)> into)
{
    QPointer<QObject> guard(owner);
    RouteMap::goChooseBookPage([guard, kind, typesOf = std::move(typesOf), into = std::move(into)](const WriteBookBox& book) {
        if (!guard)
            return;
        intoOneOf<Type>(typesOf(book.id),
                        QStringLiteral("作品《") + book.name + QStringLiteral("》没有") + kind
                            + QStringLiteral("分类，请先选中该作品并新建分类"),
                        guard, [into, book](const Type& type) { into(book, type); });
    });
}

// A drag's result on a shown list: the new order shows first, then `store` writes the list.
// Nothing happens (success) when the places leave the order as it is.
template <class Box, class Store>
platform::Status reorder(QList<Box>& list, int from, int to, platform::state::Controller& shown, Store store)
{
    if (!timeline_util::moveAndNumber(list, from, to, ToolsClock::currentTimeMillis()))
        return platform::Status::success();
    shown.update();
    return store(list);
}

} // namespace category_list
