/*
 * Wraps the shared dialogs around the callbacks of a category list. An answer reaches its callback
 * only while the owner still exists, which a QPointer captured with the callback checks at that
 * moment.
 */
#include "app/pages/my_book/book_detail/category_list_parts.h"

namespace category_list {

void askTypeName(const QString& title, const QString& current, QObject* owner,
                 std::function<void(const QString&)> onName)
{
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.defValue = current;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyTypeName); };
    options.owner = owner;
    // Turns null when the owner is deleted. A null owner fails the check from the start, so its
    // callback never runs.
    QPointer<QObject> guard(owner);
    RvDialog::showInputDialog(
        title,
        [guard, onName = std::move(onName)](const QString& name) {
            if (guard)
                onName(name);
        },
        options);
}

void addRecord(bool hasType, const QString& kind, QObject* owner, const std::function<void()>& addType,
               NameRemarkDialog::Store create)
{
    if (!hasType) {
        RvToast::showNormal(QStringLiteral("请先新建并选中") + kind + QStringLiteral("分类"));
        // Only the category is asked for here; `create` is dropped, so the user has to start the
        // new record again afterwards.
        addType();
        return;
    }
    NameRemarkDialog::show(QStringLiteral("新增") + kind, QString(), QString(), owner, std::move(create));
}

void confirm(const QString& title, const QString& text, QObject* owner, std::function<void()> onConfirm)
{
    RvConfirmDialogOptions options;
    options.title = title;
    QPointer<QObject> guard(owner);
    RvDialog::showConfirmDialog(
        text,
        [guard, onConfirm = std::move(onConfirm)] {
            if (guard)
                onConfirm();
        },
        options);
}

} // namespace category_list
