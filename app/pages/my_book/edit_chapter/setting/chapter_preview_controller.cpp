#include "app/pages/my_book/edit_chapter/setting/chapter_preview_controller.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_field.h"
#include "app/pages/my_book/edit_chapter/field_scroll_lift.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/writer_typing_state.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QTimer>
#include <cmath>

using platform::Status;

namespace chapter_preview_controller {

constexpr double kDefaultFontSize = 18;

QTimer* singleShotTimer(QObject* parent, int ms)
{
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

} // namespace chapter_preview_controller

using namespace chapter_preview_controller;

ChapterPreviewController::ChapterPreviewController(PinSide side, EditChapterController* editor,
                                                   WriterTypingState& typing, QObject* parent)
    : RvPageController(parent),
      _side(side),
      _editor(editor),
      _typing(typing),
      _undo(new MyUndoHistoryController(this)),
      _save(new SaveDelay(kSaveDelayMs, this)),
      _heightTimer(singleShotTimer(this, kHeightStoreDelayMs)),
      _lift(new FieldScrollLift(kAutoScrollMs, this))
{
    connect(_save->timer(), &QTimer::timeout, this, [this] {
        saveIfNeeded();
        update();
    });
    connect(_heightTimer, &QTimer::timeout, this, [this] { storeHeightNow(); });
}

ChapterPreviewController::~ChapterPreviewController() = default;

void ChapterPreviewController::attachField(EditChapterField* field)
{
    if (_field) {
        _field->onTextChanged = nullptr;
        _field->onSelectionChanged = nullptr;
    }
    _lift->stop();
    _field = field;
    if (!field)
        return;
    field->onTextChanged = [this](int, const QString&, const QString&) {
        onValueChanged(false);
        _save->changed();
        if (_field->selectionStart() != state.loadCaret)
            autoScroll();
    };
    field->onSelectionChanged = [this] {
        if (_field->selectionStart() != state.loadCaret)
            autoScroll();
    };
}

QTimer* ChapterPreviewController::saveTimer() const { return _save->timer(); }

bool ChapterPreviewController::isAutoScrolling() const { return _lift->isRunning(); }

double ChapterPreviewController::fontSize() const
{
    return _editor ? _editor->state.fontSize.value_or(kDefaultFontSize) : kDefaultFontSize;
}

void ChapterPreviewController::afterNextFrame(std::function<void()> work)
{
    QTimer::singleShot(0, this, std::move(work));
}

// ---- Life cycle ----------------------------------------------------------------------------------

void ChapterPreviewController::onInit()
{
    if (_editor)
        _editor->attachPinnedPane(_side, this);
}

void ChapterPreviewController::onReady() { refreshData(); }

void ChapterPreviewController::onClose()
{
    // The pane closes with the typing stored, and the height it stood at.
    flushPendingSave();
    if (_heightTimer->isActive())
        storeHeightNow();
    _heightTimer->stop();
    _lift->stop();
    if (_editor)
        _editor->detachPinnedPane(_side, this);
    RvPageController::onClose();
}

// ---- Loading -------------------------------------------------------------------------------------

void ChapterPreviewController::refreshData()
{
    if (!_editor || _editor->isClosed())
        return;
    const std::optional<qint64> id = _editor->pinnedId(_side);
    if (!id)
        return;
    // What the author typed is kept before the stored row is read again.
    flushPendingSave();
    if (state.unsaved())
        return;
    auto read = WriteChapterDao::getChapterById(*id);
    if (!read.ok()) {
        qWarning("pinned chapter: %s", qPrintable(read.error()));
        return;
    }
    state.chapter = std::move(read.value());
    initTheme();
    initFormat();
    if (state.chapter) {
        initData();
    } else if (_field) {
        _field->setTextWithCaret(QString(), 0);
        _field->clearUndo();
        state.empty = true;
    }
    update();
}

void ChapterPreviewController::initData()
{
    if (!state.chapter)
        return;
    WriteChapterBox& chapter = *state.chapter;
    // The formatter serves every field of the editor: it takes this chapter's kind only while the
    // pane's field is the one typed in (it takes it again on focus).
    if (_field && _field->hasFocus())
        _typing.isEditingGang = chapter.isGang;
    // The field holds the text from now on.
    const QString text = EditChapterController::cleanStoredContent(std::exchange(chapter.content, QString()));
    state.empty = text.isEmpty();
    if (!_field)
        return;
    _field->setTextWithCaret(text, int(chapter.lastSelection));
    _field->setScrollY(int(chapter.lastScrollY));
    // Before the pane's first layout the position is taken again once it is laid out.
    _pendingScrollY = state.paneHeight ? std::nullopt : std::optional<int>(int(chapter.lastScrollY));
    state.loadCaret = _field->selectionBase();
    autoScroll();
}

bool ChapterPreviewController::changeToChapter(qint64 chapterId)
{
    saveIfNeeded(true);
    // The store refused the typing (the author was told): the text stays with its chapter rather
    // than being replaced by another one's.
    if (state.unsaved())
        return false;
    if (_field)
        _field->clearUndo();
    auto read = WriteChapterDao::getChapterById(chapterId);
    if (!read.ok()) {
        qWarning("pinned chapter: %s", qPrintable(read.error()));
        return false;
    }
    state.chapter = std::move(read.value());
    if (state.chapter) {
        initData();
    } else if (_field) {
        _field->setTextWithCaret(QString(), 0);
        state.empty = true;
    }
    update();
    return true;
}

void ChapterPreviewController::initFormat()
{
    state.lineSpacing = WriteSpUtil::getLineSpacing();
    state.charSpacing = WriteSpUtil::getCharSpacing();
    state.centerContent = WriteSpUtil::getContentGravityCenter();
    state.justifyContent = WriteSpUtil::getContentGravityJustify();
    state.autoScrollPercent = WriteSpUtil::getEditorAutoScrollPercent();
}

void ChapterPreviewController::initTheme()
{
    const bool night = _editor && _editor->isNightMode ? _editor->isNightMode() : ThemeUtils::isDarkMode();
    state.textColor = QColor::fromRgba(WriteSpUtil::getTextColor(night));
    state.hintColor = ThemeUtils::withOpacity(*state.textColor, 0.6);
}

// ---- Changes -------------------------------------------------------------------------------------

void ChapterPreviewController::onValueChanged(bool fromSync)
{
    state.empty = !_field || _field->textLength() == 0;
    if (!fromSync) {
        state.unsaved = true;
        _typedSinceHistory = true;
        setEditorDirty(true);
    }
    _typing.isPasting = false;
    update();
}

void ChapterPreviewController::onFocusIn()
{
    _typing.isEditingGang = state.chapter && state.chapter->isGang;
}

void ChapterPreviewController::setText(const QString& text, bool fromSync, const WriteChapterBox& record)
{
    if (!state.chapter)
        return;
    WriteChapterBox& chapter = *state.chapter;
    chapter.lastSelection = record.lastSelection;
    chapter.name = record.name;
    chapter.version = record.version;
    chapter.updateTime = record.updateTime;
    chapter.juanId = record.juanId;
    chapter.bookId = record.bookId;
    chapter.hintText = record.hintText;
    if (_field)
        _field->setTextWithCaret(text, int(record.lastSelection));
    onValueChanged(fromSync);
    saveIfNeeded();
}

void ChapterPreviewController::takeStoredFields(const WriteChapterBox& stored)
{
    if (!state.chapter || state.chapter->id != stored.id)
        return;
    takeStoredChapterFields(*state.chapter, stored);
    update();
}

// ---- Saving --------------------------------------------------------------------------------------

void ChapterPreviewController::setEditorDirty(bool dirty)
{
    if (_editor)
        _editor->setPinnedDirty(_side, dirty);
}

void ChapterPreviewController::flushPendingSave()
{
    _save->stop();
    if (_field && _field->isComposing())
        _field->commitComposition();
    if (state.unsaved())
        saveIfNeeded();
}

bool ChapterPreviewController::letGo()
{
    if (_field && _field->isComposing())
        _field->commitComposition();
    saveIfNeeded(true);
    if (state.unsaved())
        return false;
    state.chapter.reset();
    state.empty = true;
    if (_field) {
        _field->setTextWithCaret(QString(), 0);
        _field->clearUndo();
    }
    update();
    return true;
}

ChapterPreviewController::Stored ChapterPreviewController::storeTyping()
{
    const qint64 id = state.chapter->id;
    const int scrollY = _field->scrollY();
    const int caret = _field->selectionStart();
    std::optional<WriteChapterBox> saved;
    bool gone = false;
    // The pane owns the text, the caret and the scroll of its chapter; the rest of the row is taken
    // as stored now, so that a rename, a move or a version stored meanwhile by anyone else is never
    // written back with an older value, and a chapter deleted for good is not created again.
    const Status status = dao::inTransaction([&]() -> Status {
        auto read = WriteChapterDao::getChapterById(id);
        if (!read.ok())
            return platform::Error{read.error()};
        if (!read.value()) {
            gone = true;
            return Status::success();
        }
        WriteChapterBox row = std::move(*read.value());
        row.content = _field->text();
        row.lastSelection = caret;
        row.lastScrollY = scrollY;
        row.updateTime = ToolsClock::currentTimeMillis();
        row.charCount = WriteTextCountUtil::charCount(row.content);
        row.textCount = WriteTextCountUtil::textCount(row.content);
        if (const Status written = WriteChapterDao::update(&row); !written.ok())
            return written;
        // Today's counts of the typing since the last save, whichever field of the editor typed
        // it: with the main editor empty (its chapter pinned here) no other save would write them.
        if (_editor) {
            if (const Status written = _editor->writePendingDayRecord(); !written.ok())
                return written;
        }
        saved = std::move(row);
        return Status::success();
    });
    if (!status.ok()) {
        qWarning("pinned chapter save: %s", qPrintable(status.error()));
        RvToast::showNormal(kSaveFailed);
        return Stored::failed;
    }
    if (gone) {
        // Deleted for good elsewhere: writing it would bring it back to life.
        RvToast::showNormal(EditChapterController::kChapterGoneUnsaved);
        return Stored::gone;
    }
    if (_editor)
        _editor->pendingDayRecordStored();
    saved->content = QString();
    state.chapter = std::move(*saved);
    return Stored::written;
}

void ChapterPreviewController::saveIfNeeded(bool needHistory)
{
    if (!state.chapter)
        return;
    if (_field && _field->isComposing()) {
        // The composition is not text yet; the save comes back once it is.
        if (state.unsaved())
            _save->retry();
        return;
    }
    _save->stop();
    const bool typedNow = state.unsaved() && _field;
    if (typedNow) {
        const Stored stored = storeTyping();
        if (stored == Stored::failed)
            return;
        state.unsaved = false;
        if (stored == Stored::gone)
            _typedSinceHistory = false;
        if (stored == Stored::written && _editor) {
            _editor->updateFirstAndLastTypingTime();
            // Outline items are no rows of the chapter tree.
            EditorChapterTree* tree = _editor->chapterTree && !state.chapter->isGang ? _editor->chapterTree() : nullptr;
            if (tree)
                tree->updateSelectionQty(state.chapter->id, state.chapter->charCount, state.chapter->textCount);
        }
    } else {
        const int scrollY = _field ? _field->scrollY() : 0;
        const int caret = _field ? _field->selectionStart() : 0;
        auto read = WriteChapterDao::getChapterById(state.chapter->id);
        if (read.ok() && read.value()) {
            WriteChapterBox row = std::move(*read.value());
            row.lastSelection = caret;
            row.lastScrollY = scrollY;
            if (const Status written = WriteChapterDao::update(&row, false); !written.ok())
                qWarning("pinned chapter caret: %s", qPrintable(written.error()));
        }
        state.unsaved = false;
    }
    // The history entry of a chapter leaving the pane also keeps typing that an earlier save
    // without one already stored (the editor stores every pane before it switches).
    if (needHistory && _typedSinceHistory)
        addToHistory();
    setEditorDirty(false);
    if (_editor) {
        _editor->countBookOrTodayQty();
        // The pane's typing counts towards today's tasks as the main editor's does.
        if (typedNow)
            _editor->claimDailyTasks();
    }
}

void ChapterPreviewController::addToHistory()
{
    _typedSinceHistory = false;
    if (!state.chapter || !_field || _field->text().isEmpty())
        return;
    const Status added = WriteChapterHistoryDao::addHistory(state.chapter->bookId, state.chapter->id, state.chapter->name,
                                                            _field->text(), _field->scrollY(), _field->selectionStart());
    if (!added.ok())
        qWarning("pinned chapter history: %s", qPrintable(added.error()));
}

void ChapterPreviewController::cancelFixSizeBar()
{
    saveIfNeeded(true);
    // Refused (the author was told): unpinning would close the pane over the text.
    if (state.unsaved())
        return;
    if (_editor)
        _editor->cancelFixSizeBar(_side);
}

// ---- Scrolling and the pane's height -------------------------------------------------------------

void ChapterPreviewController::autoScroll()
{
    if (!_field || _field->selectionStart() == 0)
        return;
    afterNextFrame([this] {
        const double height = state.paneHeight.value_or(RvSpUtil::getDouble(heightKey(_side), 0));
        if (height <= 0 || !_field)
            return;
        const std::optional<QRectF> caret = _field->caretRectInView(_field->selectionBase());
        if (!caret)
            return;
        // The caret's top in the view is its top in the text less the scroll offset.
        const double d = caret->top() + kLineAllowance - height * (1 - state.autoScrollPercent);
        if (d > 0)
            _lift->liftTo(_field, _field->scrollY() + d + caret->height() / 2);
    });
}

void ChapterPreviewController::reportPaneHeight(double height)
{
    if (state.paneHeight && std::abs(*state.paneHeight - height) < 0.5)
        return;
    const bool first = !state.paneHeight;
    state.paneHeight = height;
    if (first && _field && _pendingScrollY)
        _field->setScrollY(*_pendingScrollY);
    _pendingScrollY.reset();
    update();
    if (std::abs(RvSpUtil::getDouble(heightKey(_side), 0) - height) < 0.5) {
        _heightTimer->stop();
        return;
    }
    _heightTimer->start();
}

void ChapterPreviewController::storeHeightNow()
{
    _heightTimer->stop();
    if (!state.paneHeight)
        return;
    if (const Status stored = RvSpUtil::setDouble(heightKey(_side), *state.paneHeight); !stored.ok())
        qWarning("pinned pane height: %s", qPrintable(stored.error()));
}
