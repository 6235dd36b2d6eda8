// The editor controller's story-planning dialogs and tabs: the mark dialogs, the card form and the
// reload of the registered mark tab that follows the editor's own changes, and the highlights of a
// card stored by the form.
#include "app/pages/my_book/book_detail/biao_ji_opt.h"
#include "app/pages/my_book/book_detail/card_edit_dialog.h"
#include "app/pages/my_book/book_detail/card_saved_notice.h"
#include "app/pages/my_book/book_detail/fu_bi_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "platform/state/registry.h"

void EditChapterController::installStoryPlanning()
{
    storyPlanning.addBiaoJiDialog = [](const QString& text, qint64 bookId, qint64 chapterId,
                                       std::function<void()> stored) {
        BiaoJiOpt::addBiaoJiDialog(text, bookId, chapterId, std::move(stored));
    };
    storyPlanning.editBiaoJiDialog = [](const FuBiBox& mark, std::function<void()> saved,
                                        std::function<void()> deleteMark) {
        BiaoJiOpt::editBiaoJiDialog(
            mark, [deleteMark = std::move(deleteMark)](const FuBiBox&) { if (deleteMark) deleteMark(); },
            std::move(saved));
    };
    storyPlanning.editCardDialog = [](const CardBox& card) {
        CardEditArgs args;
        args.card = card;
        VnCardEditDialog::show(VnCardEditDialog::kEditTitle, std::move(args));
    };
    // A card stored by the form, opened here or anywhere else (a relation graph's "查看卡片"),
    // is highlighted as stored; the card tab listens for itself.
    connect(&CardSavedNotice::instance(), &CardSavedNotice::cardSaved, this,
            &EditChapterController::updateCardHighlight, Qt::UniqueConnection);
    storyPlanning.refreshMarks = [] {
        if (auto* marks = platform::state::Registry::instance().findOrNull<FuBiController>())
            marks->refreshData();
    };
}
