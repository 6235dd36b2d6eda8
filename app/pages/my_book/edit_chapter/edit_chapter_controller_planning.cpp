// The editor controller's story-planning dialogs and tabs: the mark dialogs, the card form and the
// reloads of the registered card and mark tabs that follow the editor's own changes.
#include "app/pages/my_book/book_detail/biao_ji_opt.h"
#include "app/pages/my_book/book_detail/card_controller.h"
#include "app/pages/my_book/book_detail/card_edit_dialog.h"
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
    storyPlanning.editCardDialog = [](const CardBox& card, std::function<void()> saved) {
        CardEditArgs args;
        args.card = card;
        args.onSaveOk = std::move(saved);
        VnCardEditDialog::show(VnCardEditDialog::kEditTitle, std::move(args));
    };
    storyPlanning.refreshMarks = [] {
        if (auto* marks = platform::state::Registry::instance().findOrNull<FuBiController>())
            marks->refreshData();
    };
    storyPlanning.refreshCards = [] {
        if (auto* cards = platform::state::Registry::instance().findOrNull<CardController>())
            cards->refreshData();
    };
}
