// The floating chapter window's side of the editor controller: opening a chapter in it (and
// giving it back to the main editor), the typing there and its delayed save, its text zoom and
// position, closing it, and bringing it back with the book.
//
// The book remembers its floating chapter in lastFloatingId: written when a chapter is floated or
// the window closed, never when the window only comes back with the book or is moved.
#include "app/config/app_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/utils/tools_clock.h"
#include "app/utils/typing_time_tracker.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QTimer>
#include <cmath>

double EditChapterController::zoomedIn(double scale)
{
    return std::min(scale * 1.05, EditChapterState::kFloatingScaleMax);
}

double EditChapterController::zoomedOut(double scale)
{
    return std::max(scale * 0.95, EditChapterState::kFloatingScaleMin);
}

void EditChapterController::attachFloatingField(EditChapterField* field)
{
    if (_floatingField && _floatingField != field) {
        _floatingField->onTextChanged = nullptr;
        _floatingField->onSelectionChanged = nullptr;
    }
    _floatingField = field;
    if (!field)
        return;
    field->onTextChanged = [this](int, const QString&, const QString&) {
        onValueChangedFloating();
        _floatingSave->changed();
    };
    if (_floatingTextPending && state.floatingChapter) {
        _floatingTextPending = false;
        // The field holds the text from now on, as the main editor's does.
        const QString text = std::exchange(state.floatingChapter->content, QString());
        field->setTextWithCaret(text, int(state.floatingChapter->lastSelection));
        field->clearUndo();
    }
}

void EditChapterController::onFloating(qint64 chapterId, bool needSaveToBook)
{
    if (state.floatingChapter && state.floatingChapter->id == chapterId) {
        if (_floatingField)
            _floatingField->focus();
        return;
    }
    if (state.chapter && state.chapter->id == chapterId) {
        // Id 1 stands for no chapter: the main editor saves and shows none; the tag stays, so the
        // chapter can be brought back there.
        changeChapter(1);
        if (state.chapter && state.chapter->id == chapterId)
            return;   // the store refused the main editor's typing: it keeps the chapter
    }
    initDataFloating(chapterId, needSaveToBook);
}

bool EditChapterController::initDataFloating(qint64 chapterId, bool needSaveToBook)
{
    if (!unpinForFloating(chapterId))
        return false;
    auto read = WriteChapterDao::getChapterById(chapterId);
    if (!read.ok()) {
        toast(read.error());
        update();
        return false;
    }
    if (!read.value() || read.value()->isDelete) {
        update();
        return false;
    }
    if (state.floatingChapter) {
        // Another chapter floats: its typing is stored before the window takes the new one.
        flushAndSave({});
        if (state.isFloatingDirty())
            return false;
        attachFloatingField(nullptr);
    }
    state.floatingChapter = std::move(*read.value());
    state.isFloatingDirty = false;
    _floatingTextPending = true;
    if (needSaveToBook) {
        auto book = WriteBookDao::getBookById(state.currentBookId());
        if (book.ok() && book.value()) {
            WriteBookBox stored = *book.value();
            stored.lastFloatingId = chapterId;
            stored.updateTime = ToolsClock::currentTimeMillis();
            warnIfFailed(WriteBookDao::update(&stored), "floating chapter of the book");
            state.book = stored;
            state.isWordBookEnable = stored.isWordEnable;
        }
    }
    Q_EMIT floatingOpened();
    update();
    QPointer<EditChapterController> self(this);
    afterNextFrame([self] {
        if (self && self->_floatingField)
            self->_floatingField->focus();
    });
    return true;
}

bool EditChapterController::unpinForFloating(qint64 chapterId)
{
    // A chapter stands in one pane only: floating a pinned chapter unpins it, and the book no
    // longer reopens it pinned. A pane that could not store its typing keeps the chapter.
    for (PinSide side : {PinSide::Right, PinSide::Left})
        if (pinnedId(side) == chapterId || (pinnedPane(side) && pinnedPane(side)->chapterId() == chapterId))
            if (!cancelFixSizeBar(side))
                return false;
    return true;
}

void EditChapterController::onValueChangedFloating()
{
    state.isFloatingDirty = true;
    _app.typing.isPasting = false;
    _tracker->onTextChanged();
}

void EditChapterController::onFloatingFocused()
{
    // What is typed in the window counts as outline typing when it shows an outline item.
    _app.typing.isEditingGang = state.floatingChapter && state.floatingChapter->isGang;
}

void EditChapterController::setFloatingText(const QString& text, bool fromSync, const std::optional<WriteChapterBox>& record)
{
    if (!state.floatingChapter)
        return;
    WriteChapterBox& floating = *state.floatingChapter;
    floating.lastSelection = record ? record->lastSelection : floating.lastSelection;
    if (record) {
        floating.name = record->name;
        floating.version = record->version;
        floating.updateTime = record->updateTime;
        floating.juanId = record->juanId;
        floating.bookId = record->bookId;
        floating.hintText = record->hintText;
    }
    if (_floatingField) {
        // A loaded text, not typing: the field's change report does not mark it.
        auto report = std::exchange(_floatingField->onTextChanged, nullptr);
        _floatingField->setTextWithCaret(text, int(floating.lastSelection));
        _floatingField->onTextChanged = std::move(report);
    } else {
        floating.content = text;
        _floatingTextPending = true;
    }
    if (!fromSync) {
        state.isFloatingDirty = true;
        _floatingSave->changed();
    }
}

void EditChapterController::closeFloating()
{
    if (!state.floatingChapter)
        return;
    flushAndSave({});
    // When the store refused, the window stays open with what was typed; the user was told.
    if (state.isFloatingDirty())
        return;
    // The text is stored; only now does the book forget the window.
    auto book = WriteBookDao::getBookById(state.currentBookId());
    if (book.ok() && book.value()) {
        WriteBookBox stored = *book.value();
        stored.lastFloatingId.reset();
        stored.updateTime = ToolsClock::currentTimeMillis();
        warnIfFailed(WriteBookDao::update(&stored), "floating chapter of the book");
        state.book = stored;
        state.isWordBookEnable = stored.isWordEnable;
    }
    forgetFloating();
    if (state.chapter && _field)
        _field->focus();
}

void EditChapterController::dropFloating()
{
    if (!state.floatingChapter)
        return;
    const qint64 id = state.floatingChapter->id;
    auto book = WriteBookDao::getBookById(state.currentBookId());
    if (book.ok() && book.value() && book.value()->lastFloatingId == id) {
        WriteBookBox stored = *book.value();
        stored.lastFloatingId.reset();
        warnIfFailed(WriteBookDao::update(&stored), "floating chapter of the book");
        state.book = stored;
    }
    forgetFloating();
}

void EditChapterController::forgetFloating()
{
    _floatingSave->stop();
    state.floatingChapter.reset();
    state.isFloatingDirty = false;
    _floatingTextPending = false;
    attachFloatingField(nullptr);
    Q_EMIT floatingClosed();
    update();
}

void EditChapterController::restoreFloating()
{
    if (!state.book || state.floatingChapter)
        return;
    const WriteBookBox& book = *state.book;
    const qint64 id = book.lastFloatingId.value_or(0);
    if (id == 0 || id == book.lastFixLeftId.value_or(0) || id == book.lastFixRightId.value_or(0))
        return;
    if (state.chapter && state.chapter->id == id)
        return;
    // A chapter gone, in the recycle bin or moved to another book opens nothing, silently.
    auto read = WriteChapterDao::getChapterById(id);
    if (!read.ok() || !read.value() || read.value()->isDelete || read.value()->bookId != book.id)
        return;
    onFloating(id, false);
}

void EditChapterController::zoomFloating(bool in)
{
    state.floatingScale = in ? zoomedIn(state.floatingScale) : zoomedOut(state.floatingScale);
    warnIfFailed(RvSpUtil::setDouble(kFloatingScaleKey, state.floatingScale), "floating window's zoom");
    update();
}

std::optional<double> EditChapterController::storedFloatingPosition(const QString& key)
{
    // Only a stored number reads the same under two defaults; anything else counts as not stored.
    const double value = RvSpUtil::getDouble(key, 0);
    if (value != RvSpUtil::getDouble(key, 1) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void EditChapterController::onFloatingPositionChanged(const RvFloatingPosition& position)
{
    const bool dragEnded = _floatingDragging && !position.dragging;
    _floatingDragging = position.dragging;
    // Once a drag, when it ends: each store rewrites the preferences file.
    if (!dragEnded)
        return;
    if (position.left)
        warnIfFailed(RvSpUtil::setDouble(kFloatingXKey, *position.left), "floating window's position");
    if (position.top)
        warnIfFailed(RvSpUtil::setDouble(kFloatingYKey, *position.top), "floating window's position");
}
