/*
 * Asks for a name and a remark in a two-field dialog and passes them to the caller's store. The
 * dialog is closed here only after the store succeeds; an empty name or a failed store shows a
 * toast and returns.
 */
#include "app/widgets/name_remark_dialog.h"

#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <memory>

namespace NameRemarkDialog {

void show(const QString& title, const QString& name, const QString& remark, QObject* context, Store store)
{
    QPointer<QObject> guard(context);
    VnTwoEditOptions options;
    options.def1 = name;
    options.def2 = remark;
    options.multiline2 = true;
    options.owner = context;
    // The callback is built before show() returns the dialog, so it shares this holder, which is
    // filled afterwards.
    auto dialog = std::make_shared<QPointer<VnTwoEditDialog>>();
    *dialog = VnTwoEditDialog::show(
        QStringLiteral("名称（必填）"), QStringLiteral("备注（非必填）"), false,
        [guard, dialog, store = std::move(store)](const QString& first, const QString& second, int, int) {
            if (!guard)
                return;
            if (first.isEmpty()) {
                RvToast::showNormal(kEmptyName);
                return;
            }
            if (const platform::Status stored = store(first, second); !stored.ok()) {
                RvToast::showNormal(stored.error());
                return;
            }
            // The holder's pointer turns null once the dialog is destroyed, so it is tested before
            // closing.
            if (*dialog)
                (*dialog)->close();
        },
        title, options);
}

} // namespace NameRemarkDialog
