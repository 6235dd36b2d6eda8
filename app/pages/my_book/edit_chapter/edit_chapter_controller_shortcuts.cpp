// The editor controller's keys: the twenty-two hot keys (new chapter, volume or outline item,
// save, leave, find, typesetting, whole-book search, sync, next and previous chapter), which act
// when their combination is released and only between the editor's start and its close, the
// actions of the in-field keys (phrases, side bars, undo, redo, deleting back to punctuation) and
// the help dialog that lists them. New chapters and volumes go to the chapter tree when one is
// registered, else the editor runs the flow itself.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/tools_util.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"
#include "platform/desktop/hot_key_service.h"

#include <QPointer>
#include <QUuid>

namespace edit_chapter_controller_shortcuts {

using platform::desktop::HotKey;
using platform::desktop::HotKeyScope;

constexpr int kHotKeyCount = 22;

const QString kNoOpenForNext = QStringLiteral("未打开任何章节或大纲，无法切换下一个");
const QString kNoOpenForLast = QStringLiteral("未打开任何章节或大纲，无法切换上一个");
const QString kLastChapter = QStringLiteral("已经是最后一个章节了");
const QString kFirstChapter = QStringLiteral("已经是第一个章节了");
const QString kSwitchedToChapterList = QStringLiteral("已切换到章节列表页面");

// A key with its Ctrl form and, unless `twin` is false, its Meta form (the Command key on a Mac,
// the Windows key elsewhere).
struct KeyRow {
    Qt::Key key;
    Qt::KeyboardModifiers extra;
    bool twin;
    void (*action)(EditChapterController&);
};

// The book's volumes, last first, each with its chapters last first; none when the store failed
// (the author is told).
std::optional<QList<WriteJuanBox>> juansOf(qint64 bookId)
{
    auto juans = WriteJuanDao::getAllByBookId(bookId, true, WriteChapterDao::Text::Without);
    if (!juans.ok()) {
        RvToast::showNormal(juans.error());
        return std::nullopt;
    }
    return std::move(juans).value();
}

} // namespace edit_chapter_controller_shortcuts

using namespace edit_chapter_controller_shortcuts;

QString EditChapterController::shortCutText()
{
    const QStringList lines{
        QStringLiteral("【Ctrl+H】: 隐藏/显示窗口(老板键)"),
        QStringLiteral("【Ctrl+S】: 立即保存"),
        QStringLiteral("【Ctrl+Shift+F】: 一键排版"),
        QStringLiteral("【Ctrl+Q】: 退出编辑界面"),
        QStringLiteral("【Ctrl+N】: 新建章"),
        QStringLiteral("【Ctrl+J】: 新建卷"),
        QStringLiteral("【Ctrl+G】: 新建大纲"),
        QStringLiteral("【Ctrl+F】: 本文查找"),
        QStringLiteral("【Ctrl+R】: 本文替换"),
        QStringLiteral("【Ctrl+K】: 全书查找替换"),
        QStringLiteral("【Ctrl+Z】: 撤回"),
        QStringLiteral("【Ctrl+Y】: 重做"),
        QStringLiteral("【Ctrl+Shift+Z】: 重做"),
        QStringLiteral("【Alt+方向上】: 打开上一个章节/大纲"),
        QStringLiteral("【Alt+方向下】: 打开下一个章节/大纲"),
        QStringLiteral("【Alt+方向左】: 开/关左侧边栏"),
        QStringLiteral("【Alt+方向右】: 开/关右侧边栏"),
        QStringLiteral("【Alt+Backspace】: 从光标位置开始，删除到上一个标点符号或换行符"),
        QStringLiteral("【Alt+数字1～9】: 快捷输入短语栏/标点符号第1～9个"),
        QString(),
        QStringLiteral("注意：Mac(苹果电脑)可以使用【Command】代替【Ctrl】，【Option】代替【Alt】"),
    };
    return lines.join(u'\n');
}

void EditChapterController::shortCutDesc()
{
    RvMsgDialogOptions options;
    options.title = kShortcutTitle;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(shortCutText(), options);
}

// ---- Hot keys --------------------------------------------------------------------------------------

void EditChapterController::registerShortcuts()
{
    if (!hotKeys)
        return;
    static const KeyRow rows[] = {
        {Qt::Key_G, {}, true, [](EditChapterController& c) { c.onAddGang(); }},
        {Qt::Key_J, {}, true, [](EditChapterController& c) { c.onAddJuan(); }},
        {Qt::Key_Q, {}, true, [](EditChapterController& c) { c.onBackPress(); }},
        {Qt::Key_N, {}, true, [](EditChapterController& c) { c.onAddChapter(); }},
        {Qt::Key_F, Qt::ShiftModifier, true, [](EditChapterController& c) { c.oneKeyReformat(); }},
        {Qt::Key_F, {}, true, [](EditChapterController& c) { c.findAndReplace(); }},
        {Qt::Key_R, {}, true, [](EditChapterController& c) { c.findAndReplace(); }},
        {Qt::Key_S, {}, true, [](EditChapterController& c) { c.saveIfNeeded({.showHint = true}); }},
        {Qt::Key_Up, Qt::AltModifier, false, [](EditChapterController& c) { c.openLastChapter(); }},
        {Qt::Key_Down, Qt::AltModifier, false, [](EditChapterController& c) { c.openNextChapter(); }},
        {Qt::Key_K, {}, true, [](EditChapterController& c) { c.showFullBookSearch(); }},
        {Qt::Key_S, Qt::ShiftModifier, true, [](EditChapterController& c) { c.oneKeySync(); }},
    };
    QList<HotKey> keys;
    QList<void (*)(EditChapterController&)> actions;
    for (const KeyRow& row : rows) {
        const bool alt = row.extra.testFlag(Qt::AltModifier);
        keys.append({QString(), row.key, alt ? row.extra : (row.extra | Qt::ControlModifier), HotKeyScope::InApp});
        actions.append(row.action);
        if (row.twin) {
            keys.append({QString(), row.key, row.extra | Qt::MetaModifier, HotKeyScope::InApp});
            actions.append(row.action);
        }
    }
    Q_ASSERT(keys.size() == kHotKeyCount);
    // Each key has its own identifier for the controller's whole life.
    while (_hotKeyIds.size() < keys.size())
        _hotKeyIds.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QPointer<EditChapterController> self(this);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keys[i].identifier = _hotKeyIds[i];
        const auto action = actions[i];
        const auto registered = hotKeys->registerHotKey(keys[i], [] {}, [self, action] {
            if (self && self->isStarted() && !self->isClosed())
                action(*self);
        });
        if (!registered.ok())
            qWarning("editor hot key: %s", qPrintable(registered.error()));
    }
}

void EditChapterController::unregisterShortcuts()
{
    if (!hotKeys)
        return;
    for (const QString& id : _hotKeyIds)
        hotKeys->unregister(id);
}

void EditChapterController::oneKeySync()
{
    saveIfNeeded({.needAddHistory = true});
    if (auto* home = RouteEx::findOrNull<HomeController>())
        home->oneKeySync(true);
}

// ---- New chapter and volume (a new outline item: edit_chapter_controller_outline.cpp) ----------------

void EditChapterController::onAddChapter()
{
    QPointer<EditChapterController> self(this);
    const auto openNew = [self](qint64 id) {
        if (self && id != 0)
            self->changeChapter(id, true);
    };
    if (EditorChapterTree* chapters = tree()) {
        chapters->addChapter(openNew);
        return;
    }
    const qint64 bookId = state.currentBookId();
    const auto juans = juansOf(bookId);
    if (!juans)
        return;
    if (juans->isEmpty()) {
        toast(BookMenuController::kAddJuanFirst);
        return;
    }
    // The book's last volume, with its chapters last first: the number after its last chapter.
    const WriteJuanBox chosen = juans->first();
    AddChapterDialog::show(
        AddChapterDialog::proposedName(chosen), *juans,
        [self, bookId, openNew](const std::optional<WriteJuanBox>& juan, const QString& name) {
            if (!self)
                return;
            if (!juan) {
                self->toast(BookMenuController::kChooseJuan);
                return;
            }
            // A volume removed while the dialog was open (by a sync, say) would hold a chapter
            // that no tree shows.
            const auto now = juansOf(bookId);
            if (!now)
                return;
            if (std::none_of(now->cbegin(), now->cend(), [&](const WriteJuanBox& j) { return j.id == juan->id; })) {
                self->toast(BookDetailController::kJuanGone);
                return;
            }
            const qint64 id = Tools::nanoTime();
            const auto added = WriteChapterDao::addChapter(bookId, juan->id, id, 0, false, false, name, QString(),
                                                           Tools::getChapterNum(name, std::nullopt));
            if (!added.ok()) {
                self->toast(added.error());
                return;
            }
            if (EditorChapterTree* chapters = self->tree())
                chapters->onRefresh();
            openNew(id);
        },
        chosen);
}

void EditChapterController::onAddJuan()
{
    if (EditorChapterTree* chapters = tree()) {
        chapters->addJuan();
        return;
    }
    const qint64 bookId = state.currentBookId();
    const auto juans = juansOf(bookId);
    if (!juans)
        return;
    RvInputDialogOptions options;
    options.placeHolder = QStringLiteral("请输入卷名");
    options.defValue =
        juans->isEmpty() ? QStringLiteral("第1卷") : Tools::generateNextPrefix(juans->first().name, true);
    QPointer<EditChapterController> self(this);
    RvDialog::showInputDialog(QStringLiteral("新建卷"), [self, bookId](const QString& name) {
        if (!self)
            return;
        if (const auto added = WriteJuanDao::addJuan(bookId, name); !added.ok())
            self->toast(added.error());
    }, options);
}

// ---- Next and previous -----------------------------------------------------------------------------

void EditChapterController::openNextChapter() { openNeighbourChapter(true); }

void EditChapterController::openLastChapter() { openNeighbourChapter(false); }

void EditChapterController::openNeighbourChapter(bool next)
{
    if (!state.chapter) {
        toast(next ? kNoOpenForNext : kNoOpenForLast);
        return;
    }
    if (state.chapter->isGang) {
        openNeighbourGang(next);
        return;
    }
    // A tree of another book (a detail page under an editor switched to another book) would name
    // that book's first chapter as the neighbour of one it does not hold: like no tree at all, the
    // side bar brings its "目录" tab forward and the next key press finds the tree there.
    EditorChapterTree* chapters = tree();
    if (!chapters || chapters->shownBookId() != state.chapter->bookId) {
        QPointer<EditChapterController> self(this);
        afterNextFrame([self] {
            if (self && self->sideTabs.jumpToChapter())
                self->toast(kSwitchedToChapterList);
        });
        return;
    }
    const qint64 id = state.chapter->id;
    if (const auto other = next ? chapters->findNextChapterId(id) : chapters->findLastChapterId(id))
        changeChapter(*other);
    else
        toast(next ? kLastChapter : kFirstChapter);
}

// ---- In-field actions ------------------------------------------------------------------------------

void EditChapterController::onOptionNumberTap(int index)
{
    if (index == EditChapterController::kOptionToggleLeft) {
        if (toggleLeftSideBar)
            toggleLeftSideBar();
        return;
    }
    if (index == EditChapterController::kOptionToggleRight) {
        if (toggleRightSideBar)
            toggleRightSideBar();
        return;
    }
    if (index == EditChapterController::kOptionAddPhrase) {
        addFastWord();
        return;
    }
    tapPhrase(index);
}

void EditChapterController::undo() { undoOrRedo(false); }

void EditChapterController::redo() { undoOrRedo(true); }

void EditChapterController::undoOrRedo(bool redo)
{
    if (!_field)
        return;
    if (!_field->hasFocus())
        _field->focus();
    if (redo ? _field->canRedo() : _field->canUndo())
        redo ? _undo->redo() : _undo->undo();
    else
        toast(redo ? kNothingToRedo : kNothingToUndo);
    state.canUndo = _field->canUndo();
    state.canRedo = _field->canRedo();
}

void EditChapterController::deleteToBiaoDian()
{
    if (!_field)
        return;
    const QString& text = _field->text();
    const int caret = _field->selectionBase();
    if (text.isEmpty() || caret <= 0 || caret > text.size())
        return;
    // Just after the last line break, punctuation mark or symbol before the caret (one UTF-16 unit
    // each), else the start of the text.
    int cut = 0;
    for (int i = caret - 1; i >= 0; --i) {
        const QChar ch = text[i];
        if (ch == u'\n' || ch.isPunct() || ch.isSymbol()) {
            cut = i + 1;
            break;
        }
    }
    if (cut == caret)
        return;
    // One edit the author can undo, marked unsaved and saved like typing.
    _field->focus();
    _field->replaceRange(cut, caret, QString(), cut);
}
