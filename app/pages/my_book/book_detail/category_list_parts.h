#pragma once
// What the lists of records grouped in categories share (the timelines of a book, the mind maps):
// which category is selected, the category name dialog, picking a category by name, a confirmed
// action, and a reorder that shows at once and is then stored. Each record kind keeps its own
// store calls and texts and hands them in.
#include "app/pages/my_book/book_detail/timeline_util.h"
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
// kEmptyTypeName. `onName` runs only while `owner` lives.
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
