// The editor's entries in the content field's right-click menu: building them for the selection at
// hand and what choosing each one does.
#include "app/pages/my_book/edit_chapter/edit_chapter_context_menu.h"

#include "app/database/db_manager/card_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/rich_editor.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/vn_selection_toolbar.h"

#include <QPointer>

void EditChapterContextMenu::install(EditChapterController& controller, WriterTextEdit& field)
{
    // The extender is stored in the field and may outlive the controller; with either one gone the
    // menu simply gets no extra entries.
    QPointer<EditChapterController> c(&controller);
    QPointer<WriterTextEdit> f(&field);
    field.contextMenuExtender = [c, f](QMenu* menu) {
        if (c && f)
            extend(*c, *f, menu);
    };
}

void EditChapterContextMenu::extend(EditChapterController& controller, WriterTextEdit& field, QMenu* menu)
{
    // iconText() exists only on this toolbar type, so another kind of menu is left as it is.
    auto* toolbar = qobject_cast<VnDesktopTextSelectionToolbar*>(menu);
    if (!toolbar)
        return;
    RichPatternTextController& patterns = controller.contentPatterns();
    // A mark's bubble does not stay over the menu.
    if (patterns.closeBubblePopup)
        patterns.closeBubblePopup();
    const QTextCursor cursor = field.textCursor();
    const int base = cursor.anchor();
    const int extent = cursor.position();
    // A card is looked up only for a bare caret, so the two entries never appear together.
    const std::optional<qint64> cardId = base == extent ? patterns.getCardOfSelection(base, extent) : std::nullopt;

    QPointer<EditChapterController> c(&controller);
    QPointer<WriterTextEdit> f(&field);
    QPointer<QMenu> m(menu);
    const auto hideAndShowCaret = [m, f] {
        if (m)
            m->close();
        if (f)
            f->ensureCursorVisible();
    };
    // The anchor may lie after the caret. Selecting backwards from 10 to 4 gives 6 and offers the
    // entry; 10 to 5 gives 5 and does not.
    if (std::abs(extent - base) >= kMinMarkLength) {
        toolbar->iconText(QIcon::fromTheme(QStringLiteral("list-add")), [c, f, hideAndShowCaret] {
            hideAndShowCaret();
            if (!c || !f)
                return;
            // The selection is read again at the click, and selectionStart() is the lower end
            // whichever way it was dragged.
            const QTextCursor now = f->textCursor();
            c->addBiaoJi(f->textMid(now.selectionStart(), now.selectionEnd() - now.selectionStart()));
        }, kAddMark);
    }
    if (cardId) {
        // Only the id is kept; the card itself is read when the entry is chosen, so the editing
        // starts from its stored values.
        const qint64 id = *cardId;
        toolbar->iconText(QIcon::fromTheme(QStringLiteral("document-edit")), [c, id, hideAndShowCaret] {
            hideAndShowCaret();
            if (!c)
                return;
            // A card deleted since its name was highlighted: nothing to edit.
            auto card = CardDao::getCardById(id);
            if (!card.ok()) {
                RvToast::showNormal(card.error());
                return;
            }
            if (card.value())
                c->editCard(*card.value());
        }, kEditCard);
    }
}
