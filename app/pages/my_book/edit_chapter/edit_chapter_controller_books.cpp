// The editor controller's open books (tabs) and open chapters of the current book (tags).
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/widgets/tag_selector.h"

void EditChapterController::addTagsIfNeeded(const WriteChapterBox& chapter)
{
    for (const auto& tag : state.chapterTags) {
        if (tag->id == chapter.id) {
            _tagSelector->selectTag(chapter.id);
            return;
        }
    }
    state.chapterTags.append(std::make_shared<TagItem>(TagItem{chapter.id, chapter.name, chapter.isGang}));
    update();
    const qint64 id = chapter.id;
    afterNextFrame([this, id] {
        _tagSelector->selectTag(id, false);
        update();
    });
}

void EditChapterController::removeTag(qint64 chapterId, bool needSave)
{
    state.chapterTags.removeIf([chapterId](const std::shared_ptr<TagItem>& tag) { return tag->id == chapterId; });
    if (state.chapter && state.chapter->id == chapterId) {
        // Id 1 stands for no chapter: record ids are creation times in microseconds.
        changeChapter(state.chapterTags.isEmpty() ? 1 : state.chapterTags.first()->id, needSave);
    }
    update();
}

void EditChapterController::setTagNameByChapterId(qint64 id, const QString& name)
{
    for (const auto& tag : state.chapterTags)
        if (tag->id == id)
            tag->title = name;
    _tagSelector->rename(id, name);
}

bool EditChapterController::changeToBook(qint64 bookId)
{
    auto read = WriteBookDao::getBookById(bookId);
    if (!read.ok()) {
        toast(read.error());
        return false;
    }
    const std::optional<WriteBookBox>& book = read.value();
    auto tabOf = [this](qint64 id) {
        return std::find_if(state.bookTabs.begin(), state.bookTabs.end(),
                            [id](const BrowserTab& tab) { return tab.id == id; });
    };
    if (tabOf(bookId) == state.bookTabs.end()) {
        if (!book) {
            toast(kBookGone);
            return false;
        }
        state.bookTabs.append({bookId, book->name});
    }
    const qint64 leftBookId = state.currentBookId();
    if (leftBookId == bookId)
        return true;
    // Id 0 opens nothing: an editor left empty comes back empty.
    if (auto left = tabOf(leftBookId); left != state.bookTabs.end())
        left->shownChapterId = state.chapter ? state.chapter->id : 0;
    const std::optional<qint64> shown = tabOf(bookId)->shownChapterId;
    // The pinned panes were stored with the rest; one the store refused keeps the book open.
    if (!savedBeforeSwitch(true, {.needCountTodayQty = false}) || !pinnedPanesSaved())
        return false;
    if (_field)
        _field->clearUndo();
    state.canUndo = false;
    state.canRedo = false;
    state.chapter.reset();
    // The other book's floating chapter was saved above; neither book's record changes.
    if (state.floatingChapter) {
        state.floatingChapter.reset();
        attachFloatingField(nullptr);
        Q_EMIT floatingClosed();
    }
    // The panes keep nothing of the book left; its memory of them is not touched. Their typing
    // was stored just above, so letting go has nothing left that the store could refuse.
    for (EditChapterPinnedPane* pane : {_fixLeft, _fixRight})
        if (pane)
            (void)pane->letGo();
    state.fixLeftId.reset();
    state.fixRightId.reset();
    state.book = book;
    state.isWordBookEnable = book && book->isWordEnable;
    state.chapterTags.clear();
    // The other book's text leaves the field even when this book has no chapter to open.
    if (_field)
        _field->setTextWithCaret(QString(), 0);
    recountLive();
    state.titleText = QString();
    state.contentText.refresh();
    // The chapter last shown in this tab, else the book's stored last chapter.
    initData({.isChangeBook = true, .newChapterId = shown ? *shown : book ? book->lastOpenChapterId : 1});
    initToolData();
    return true;
}

void EditChapterController::closeBook(qint64 bookId)
{
    const qsizetype index = std::find_if(state.bookTabs.begin(), state.bookTabs.end(),
                                         [bookId](const BrowserTab& tab) { return tab.id == bookId; })
        - state.bookTabs.begin();
    if (index >= state.bookTabs.size())
        return;
    const BrowserTab tab = state.bookTabs.takeAt(index);
    if (state.currentBookId() == bookId) {
        const bool gone = state.bookTabs.isEmpty() ? leaveEditor() : changeToBook(state.bookTabs.first().id);
        // Not left nor switched (a save was refused): the book stays open with its tab.
        if (!gone)
            state.bookTabs.insert(index, tab);
    }
    update();
}
