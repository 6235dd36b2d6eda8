#include "app/pages/my_book/book_detail/category_list_parts.h"

namespace category_list {

void askTypeName(const QString& title, const QString& current, QObject* owner,
                 std::function<void(const QString&)> onName)
{
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.defValue = current;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyTypeName); };
    QPointer<QObject> guard(owner);
    RvDialog::showInputDialog(
        title,
        [guard, onName = std::move(onName)](const QString& name) {
            if (guard)
                onName(name);
        },
        options);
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
