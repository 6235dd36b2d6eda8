// The editor controller's short phrases: the global list and the open book's own list (the book's
// switch chooses which one the bar and Alt+1 … Alt+9 use), adding, editing and deleting them, and
// inserting one at the caret, which the content field counts as typed text.
#include "app/config/app_context.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <memory>
#include <type_traits>

using platform::Status;

namespace edit_chapter_controller_phrases {

const QString kContentHint = QStringLiteral("内容（必填，光标停留位置代表快捷插入后的光标位置）");
const QString kTitleHint = QStringLiteral("标题（非必填，用于显示）");

// Opens the phrase dialog; `store` gets the content, the title and the caret offset in the content
// and answers whether the phrase was stored. The dialog stays open on an empty content and on a
// store error, so nothing typed in it is lost.
void showPhraseDialog(EditChapterController* controller, const QString& title, const VnTwoEditOptions& options,
                      std::function<Status(const QString&, const QString&, qint64)> store,
                      std::function<void()> stored)
{
    QPointer<EditChapterController> self(controller);
    auto dialog = std::make_shared<QPointer<VnTwoEditDialog>>();
    *dialog = VnTwoEditDialog::show(
        kContentHint, kTitleHint, true,
        [self, dialog, store, stored](const QString& content, const QString& name, int caret, int) {
            if (!self)
                return;
            if (content.isEmpty()) {
                RvToast::showNormal(EditChapterController::kPhraseEmpty);
                return;
            }
            // A caret that never stood in the content puts the caret after the phrase.
            const qint64 offset = caret < 0 ? content.size() : std::min<qint64>(caret, content.size());
            if (const Status written = store(content, name, offset); !written.ok()) {
                RvToast::showNormal(written.error());
                return;
            }
            if (*dialog)
                (*dialog)->close();
            stored();
        },
        title, options);
}

// The edit dialog of a global or a book phrase, prefilled, stored through its own list's Dao.
template <class Dao, class Phrase>
void editPhraseIn(EditChapterController* controller, const Phrase& phrase)
{
    VnTwoEditOptions options;
    options.def1 = phrase.value;
    options.def2 = phrase.title;
    QPointer<EditChapterController> self(controller);
    showPhraseDialog(
        controller, QStringLiteral("编辑快捷短语"), options,
        [phrase](const QString& content, const QString& title, qint64 caret) {
            Phrase edited = phrase;
            edited.value = content;
            edited.title = title;
            edited.cursorIndex = caret;
            edited.updateTime = ToolsClock::currentTimeMillis();
            return Dao::update(edited);
        },
        [self] {
            if (self)
                self->updateWords();
        });
}

template <class Dao, class Phrase>
void deletePhraseIn(EditChapterController* controller, const Phrase& phrase)
{
    QPointer<EditChapterController> self(controller);
    RvDialog::showConfirmDialog(QStringLiteral("确定删除短语【") + phrase.title + QStringLiteral("】吗？"), [self, phrase] {
        if (!self)
            return;
        if (const Status removed = Dao::remove(phrase); !removed.ok())
            RvToast::showNormal(removed.error());
        self->updateWords();
    });
}

} // namespace edit_chapter_controller_phrases

using namespace edit_chapter_controller_phrases;

void EditChapterController::loadPhrases()
{
    auto phrases = FastEditWordsDao::getAllEnabled();
    warnIfFailed(phrases.ok() ? Status::success() : Status::failure(phrases.error()), "phrases");
    state.phrases = phrases.ok() ? phrases.value() : QList<FastEditWordsBox>{};
    auto book = WriteBookDao::getBookById(state.currentBookId());
    state.book = book.ok() ? book.value() : std::nullopt;
    state.isWordBookEnable = state.book && state.book->isWordEnable;
    auto bookPhrases = FastEditWordsOfBookDao::getAllEnabled(state.currentBookId());
    warnIfFailed(bookPhrases.ok() ? Status::success() : Status::failure(bookPhrases.error()), "the book's phrases");
    state.bookPhrases = bookPhrases.ok() ? bookPhrases.value() : QList<FastEditWordsBoxOfBook>{};
}

void EditChapterController::updateWords()
{
    loadPhrases();
    update();
}

void EditChapterController::setWordBookEnable(bool enabled)
{
    auto read = WriteBookDao::getBookById(state.currentBookId());
    if (!read.ok()) {
        toast(read.error());
        return;
    }
    if (std::optional<WriteBookBox> book = read.value()) {
        book->isWordEnable = enabled;
        book->updateTime = ToolsClock::currentTimeMillis();
        if (const Status stored = WriteBookDao::update(&*book); !stored.ok()) {
            toast(stored.error());
            return;
        }
        state.book = book;
    }
    state.isWordBookEnable = enabled;
    update();
}

void EditChapterController::addFastWord()
{
    const bool ofBook = state.isWordBookEnable;
    const qint64 bookId = state.book ? state.book->id : 0;
    showPhraseDialog(
        this, QStringLiteral("新增快捷短语"), {},
        [ofBook, bookId](const QString& content, const QString& title, qint64 caret) {
            return ofBook ? FastEditWordsOfBookDao::add(title, content, caret, bookId)
                          : FastEditWordsDao::add(title, content, caret);
        },
        [this] { updateWords(); });
}

void EditChapterController::editFastWord(const FastEditWordsBox& phrase)
{
    editPhraseIn<FastEditWordsDao>(this, phrase);
}

void EditChapterController::editFastWordOfBook(const FastEditWordsBoxOfBook& phrase)
{
    editPhraseIn<FastEditWordsOfBookDao>(this, phrase);
}

void EditChapterController::deleteFastWord(const FastEditWordsBox& phrase)
{
    deletePhraseIn<FastEditWordsDao>(this, phrase);
}

void EditChapterController::deleteFastWordOfBook(const FastEditWordsBoxOfBook& phrase)
{
    deletePhraseIn<FastEditWordsOfBookDao>(this, phrase);
}

void EditChapterController::tapPhrase(int index)
{
    withPhraseAt(index, [this](const auto& phrase) { insertText(phrase.value, int(phrase.cursorIndex)); });
}

void EditChapterController::editPhrase(int index)
{
    withPhraseAt(index, [this]<class Phrase>(const Phrase& phrase) {
        if constexpr (std::is_same_v<Phrase, FastEditWordsBoxOfBook>)
            editFastWordOfBook(phrase);
        else
            editFastWord(phrase);
    });
}

void EditChapterController::deletePhrase(int index)
{
    withPhraseAt(index, [this]<class Phrase>(const Phrase& phrase) {
        if constexpr (std::is_same_v<Phrase, FastEditWordsBoxOfBook>)
            deleteFastWordOfBook(phrase);
        else
            deleteFastWord(phrase);
    });
}

void EditChapterController::insertText(const QString& text, std::optional<int> wordOffset)
{
    if (!_field || text.isEmpty())
        return;
    _field->focus();
    // In front of a selection, which stays. The field takes it as typed: marked unsaved, counted
    // once (today's outline counters for an outline item) and saved 1200 ms later.
    const int at = _field->selectionStart();
    _field->replaceRange(at, at, text, at + std::clamp(wordOffset.value_or(int(text.size())), 0, int(text.size())));
}
