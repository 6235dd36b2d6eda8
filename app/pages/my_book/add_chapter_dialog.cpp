/*
 * Shows a modal form for naming a new chapter and picking its volume, and returns both through a
 * callback. The static show builds the confirm handler first and creates the widget later, inside
 * the dialog's builder; a shared guarded pointer connects the two. Picking a volume runs
 * chooseJuan, which stores it and overwrites the name with a fresh proposal. On confirmation the
 * values are read, the route is closed and only then does the callback run.
 */
#include "app/pages/my_book/add_chapter_dialog.h"

#include "app/pages/my_book/juan_drop_menu.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace add_chapter_dialog_detail {

// The field's text with the caret at its end, and the keyboard focus.
void proposeIn(RvTextFiled* field, const QString& text)
{
    TextFiledUtil::setValue(field->controller(), text);
    // Without an editor widget the text is still set and only the focus is skipped.
    if (QWidget* editor = field->editor())
        editor->setFocus(Qt::OtherFocusReason);
}

} // namespace add_chapter_dialog_detail

using namespace add_chapter_dialog_detail;

void AddChapterDialog::show(const QString& name, const QList<WriteJuanBox>& juans, OnConfirm onConfirm,
                            const std::optional<WriteJuanBox>& juan, const Options& options)
{
    // The holder is shared because confirm exists before the dialog does: the builder fills it in
    // and confirm reads it. As a QPointer it also turns null if the widget is destroyed first.
    auto view = std::make_shared<QPointer<AddChapterDialog>>();
    // Reads the choice, closes the dialog, then hands the choice over (once: Enter and the
    // button both end here).
    auto confirm = [view, onConfirm = std::move(onConfirm)] {
        AddChapterDialog* dialog = *view;
        if (!dialog)
            return;
        // Both values are copied before the route closes, since the dialog may not outlive it. The
        // callback then works on the copies alone.
        const std::optional<WriteJuanBox> chosen = dialog->selectedJuan();
        const QString typed = dialog->name();
        *view = nullptr;
        RvModalRoute::closeRouteOf(dialog);
        if (onConfirm)
            onConfirm(chosen, typed);
    };
    RvCustomDialogOptions dialog;
    dialog.title = kTitle;
    // The confirm handler closes the route itself, after reading the fields, so the button must
    // not close it as well.
    dialog.closeWhenTapRight = false;
    dialog.onRightTap = confirm;
    dialog.onDismiss = options.onDismiss;
    // The drop-down and the field take the dialog's width, not their own natural one.
    dialog.expandContent = true;
    // Copied out so that the builder captures a plain value and not the caller's options
    // reference.
    const bool hideJuan = options.hideJuan;
    RvDialog::showCustomDialog(
        [view, name, juans, juan, hideJuan] {
            auto* content = new AddChapterDialog(name, juans, juan, hideJuan);
            *view = content;
            return static_cast<QWidget*>(content);
        },
        dialog);
}

void AddChapterDialog::show(const QString& name, const QList<WriteJuanBox>& juans, OnConfirm onConfirm,
                            const std::optional<WriteJuanBox>& juan)
{
    show(name, juans, std::move(onConfirm), juan, Options());
}

QString AddChapterDialog::proposedName(const WriteJuanBox& juan)
{
    // A volume whose chapters are null is treated like one with an empty list: an empty string
    // goes to the prefix generator.
    const bool empty = !juan.chapters || juan.chapters->isEmpty();
    return Tools::generateNextPrefix(empty ? QString() : juan.chapters->first().name);
}

// The selection falls back from the given volume to the first in the list, and to nothing when the
// list is empty. This happens with the drop-down hidden too, so confirming still hands over a
// volume then.
AddChapterDialog::AddChapterDialog(const QString& name, const QList<WriteJuanBox>& juans,
                                   const std::optional<WriteJuanBox>& juan, bool hideJuan, QWidget* parent)
    : QWidget(parent), _selected(juan ? juan : (juans.isEmpty() ? std::nullopt : std::optional(juans.first())))
{
    setObjectName(u"addChapterDialog"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(16);
    if (!hideJuan) {
        // The name field is created further down, so this callback depends on running only after
        // construction: chooseJuan writes to _name.
        _menu = new JuanDropMenu(juans, _selected, [this](const WriteJuanBox& picked) { chooseJuan(picked); });
        column->addWidget(borderedDropFrame(_menu));
    }
    RvTextFiledOptions field;
    field.hintText = kHint;
    field.showBorder = true;
    _name = new RvTextFiled(field);
    column->addWidget(_name);
    // The caller's name is used as given; no proposal is worked out for the preselected volume
    // here.
    TextFiledUtil::setValue(_name->controller(), name);
    // Once, after the first frame: the name field takes the keyboard focus.
    QTimer::singleShot(0, _name, [field = QPointer<RvTextFiled>(_name)] {
        if (field && field->editor())
            field->editor()->setFocus(Qt::OtherFocusReason);
    });
}

QString AddChapterDialog::name() const { return _name->controller()->text(); }

void AddChapterDialog::chooseJuan(const WriteJuanBox& juan)
{
    _selected = juan;
    proposeIn(_name, proposedName(juan));
}
