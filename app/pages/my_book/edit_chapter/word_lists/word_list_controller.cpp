/*
 * Carries the steps between a word list's dialogs and its store. A delete starts only from the
 * confirmation's callback, and a store's result decides whether a two-field dialog may close. Both
 * dialog callbacks hold the controller through a QPointer and check isClosed(), because an answer
 * can arrive after the page has gone.
 */
#include "app/pages/my_book/edit_chapter/word_lists/word_list_controller.h"

#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <algorithm>
#include <memory>

WordListController::WordListController(AppContext& app, QObject* parent) : RvPageController(parent), _app(app) {}

void WordListController::confirmDelete()
{
    if (selectedCount() <= 0)
        return;
    const DeleteTexts texts = deleteTexts();
    RvConfirmDialogOptions options;
    options.title = texts.title;
    QPointer<WordListController> self(this);
    RvDialog::showConfirmDialog(
        texts.message,
        [self] {
            if (self && !self->isClosed())
                self->doDelete();
        },
        options);
}

void WordListController::tell(const platform::Status& status)
{
    if (!status.ok())
        RvToast::showNormal(status.error());
}

bool WordListController::stored(const platform::Status& status)
{
    if (!status.ok()) {
        tell(status);
        return false;
    }
    // The list is read again before true lets the dialog close. A failure of that read is told by
    // the read itself and does not change the answer, since the record is already stored.
    onRefresh();
    return true;
}

void WordListController::showTwoEditDialog(const TwoEditDialog& dialog,
                                           std::function<bool(const QString&, const QString&, int, int)> accept)
{
    VnTwoEditOptions options;
    options.def1 = dialog.text1;
    options.def2 = dialog.text2;
    options.multiline2 = dialog.multiline2;
    // The dialog goes with the page, so what is typed is never confirmed to a closed list.
    options.owner = this;
    QPointer<WordListController> self(this);
    // The callback needs the dialog that show() has yet to return, so it shares a holder that is
    // filled afterwards.
    auto shown = std::make_shared<QPointer<VnTwoEditDialog>>();
    *shown = VnTwoEditDialog::show(
        dialog.hint1, dialog.hint2, dialog.multiline1,
        [self, shown, accept = std::move(accept)](const QString& text1, const QString& text2, int caret1, int caret2) {
            if (!self || self->isClosed())
                return;
            if (accept(text1, text2, caret1, caret2) && *shown)
                (*shown)->close();
        },
        dialog.title, options);
}

qint64 storedCaret(int caret, const QString& text)
{
    // For a text of 5 characters, −1 gives 5, 3 stays 3 and 9 gives 5.
    return caret < 0 ? text.size() : std::min<qint64>(caret, text.size());
}
