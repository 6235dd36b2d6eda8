// The editor controller's toolbar: what each action of the table runs, the customisation of the
// chosen actions, and the actions that open other screens (reading preview, history, relation
// graphs, the recycle bin, the name generator and the web helper). A screen that is not part of
// the program yet is reached through toolbarScreens or its route; while it is absent nothing
// opens. The whole-book search's writes are in edit_chapter_controller_replace.cpp.
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_export_flow.h"
#include "app/pages/my_book/edit_chapter/edit_action_menu_dialog.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/pages/my_book/edit_chapter/entity/edit_action_menu_data.h"
#include "app/pages/my_book/edit_chapter/menu_config_store.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_format_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"
#include "platform/desktop/desktop_services.h"

#include <QRegularExpression>
#include <QPointer>
#include <QTimer>

using platform::Status;

namespace edit_chapter_controller_toolbar {

const QString kNeedChapter = QStringLiteral("请先打开一个章节");

} // namespace edit_chapter_controller_toolbar

using namespace edit_chapter_controller_toolbar;

// Guard for the actions that need an open chapter: it tells the author when there is none and
// returns false, so a caller only has to return. It checks that moment alone; an action that saves
// afterwards looks at state.chapter again, because a save can end with the chapter let go.
bool EditChapterController::needChapter()
{
    if (state.chapter)
        return true;
    toast(kNeedChapter);
    return false;
}

// ---- Dispatch ------------------------------------------------------------------------------------

void EditChapterController::runToolbarAction(const QString& id)
{
    auto run = [](const std::function<void()>& screen) {
        if (screen)
            screen();
    };
    // The ids are compared one after another and an id that matches none does nothing. Whether a
    // chapter is open is not checked here: each action decides that for itself, so an action added
    // to this chain has to bring its own guard.
    if (id == u"undo")
        undo();
    else if (id == u"redo")
        redo();
    else if (id == u"toggleWord")
        showOrHideTools();
    else if (id == u"reformat")
        oneKeyReformat();
    else if (id == u"findAndReplace")
        findAndReplace();
    else if (id == u"fullScreen")
        toggleFullScreen();
    else if (id == u"blackHouse")
        isBlackHouse() ? closeBlackHouseByHand() : showStartBlackHouseDialog();
    else if (id == u"history")
        goHistory();
    else if (id == u"export")
        exportFlow().exportToFile();
    else if (id == u"copy")
        oneKeyCopy();
    else if (id == u"minGanWord")
        checkMinGanWord();
    else if (id == u"relations")
        goRelationMap();
    else if (id == u"nameHelper")
        goNameHelper();
    else if (id == u"webHelper")
        goWebHelper();
    else if (id == u"readChapter")
        readChapter();
    else if (id == u"attention")
        toggleAttentionMode();
    else if (id == u"delete")
        moveToTrash();
    else if (id == u"shortcut")
        shortCutDesc();
    else if (id == u"customSideTab")
        customSide();
    else if (id == u"customMenu")
        showCustomActionMenuDialog();
}

void EditChapterController::customSide()
{
    // Calling an empty std::function throws, so the screen is tested before it is opened.
    if (toolbarScreens.customSide)
        toolbarScreens.customSide();
}

void EditChapterController::updateCustomSideTab()
{
    // The current time in milliseconds serves as a changed value; nothing about the tabs
    // themselves is stored or passed here.
    state.sideTabStamp = ToolsClock::currentTimeMillis();
    update();
}

// The second action of a toolbar entry. Only these two ids have one; any other id is ignored.
void EditChapterController::runToolbarSecondaryAction(const QString& id)
{
    if (id == u"findAndReplace")
        showFullBookSearch();
    else if (id == u"delete")
        RouteMap::goRecycleBinPage(true);
}

ChapterExportFlow& EditChapterController::exportFlow()
{
    // Built on the first export and kept for the later ones. That works across chapter switches
    // because the source holds functions instead of copied values: the title and the text are read
    // when the flow asks for them.
    if (!_exportFlow) {
        ChapterExportFlow::Source source;
        source.hasOpenChapter = [this] { return state.chapter.has_value(); };
        source.title = [this] { return state.titleText(); };
        // The text comes from the field, not from the store, so typing that is not saved yet is
        // included. Without a field the content is empty.
        source.content = [this] { return _field ? _field->text() : QString(); };
        _exportFlow = new ChapterExportFlow(std::move(source), this);
        _exportFlow->openLongPicture = &RouteMap::goExportLongPicPage;
    }
    return *_exportFlow;
}

// ---- Customisation -------------------------------------------------------------------------------

void EditChapterController::setActionMenus(const QStringList& ids)
{
    // The state changes before the write, and a failed write is only passed to warnIfFailed: the
    // toolbar shows the new choice either way.
    state.actionMenus = ids;
    warnIfFailed(MenuConfigStore::save(edit_action_menus::toStoredText(ids)), "toolbar actions");
    update();
}

void EditChapterController::setMenuShowText(bool on)
{
    state.isMenuShowText = on;
    warnIfFailed(MenuConfigStore::saveShowText(on), "toolbar labels");
    update();
}

void EditChapterController::setMenuReverse(bool on)
{
    state.isMenuReverse = on;
    warnIfFailed(MenuConfigStore::saveReverse(on), "toolbar alignment");
    update();
}

// Puts the three toolbar settings back together: reversed alignment, the default actions, no
// labels. They are stored by three separate writes, so one that fails does not hold back the
// others, and the toolbar is refreshed once at the end.
void EditChapterController::resetActionMenus()
{
    state.isMenuReverse = true;
    state.actionMenus = edit_action_menus::defaultValue();
    state.isMenuShowText = false;
    warnIfFailed(MenuConfigStore::saveReverse(true), "toolbar alignment");
    warnIfFailed(MenuConfigStore::save(edit_action_menus::toStoredText(state.actionMenus)), "toolbar actions");
    warnIfFailed(MenuConfigStore::saveShowText(false), "toolbar labels");
    update();
}

void EditChapterController::showCustomActionMenuDialog() { EditActionMenuDialog::show(*this); }

// ---- Actions -------------------------------------------------------------------------------------

QString EditChapterController::storedContent() const
{
    // Reads the chapter from the store, so text still waiting in the field is not in the result;
    // readChapter and goHistory save before they call it. No open chapter, a failed read and a
    // missing row all give the same empty string.
    if (!state.chapter)
        return QString();
    auto read = WriteChapterDao::getChapterById(state.chapter->id);
    return read.ok() && read.value() ? read.value()->content : QString();
}

void EditChapterController::readChapter()
{
    if (!needChapter())
        return;
    saveIfNeeded();
    if (!toolbarScreens.readingPreview)
        return;
    QPointer<EditChapterController> self(this);
    // The chapter is tested again because the save above may have let it go; the name is then
    // empty instead of read from an empty optional.
    toolbarScreens.readingPreview(storedContent(), state.chapter ? state.chapter->name : QString(),
                                  [self](int start, int end) {
                                      // The preview's dialog closes first; the range is selected after.
                                      QTimer::singleShot(0, self, [self, start, end] {
                                          if (self)
                                              self->setCursorSelection(start, end);
                                      });
                                  });
}

void EditChapterController::moveToTrash()
{
    if (!needChapter())
        return;
    // The id is taken before the question is asked, so the confirmation stands for this chapter
    // even if another one is open by the time the author answers; moveChapterToTrash compares the
    // two.
    const qint64 id = state.chapter->id;
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("移动到废纸篓");
    QPointer<EditChapterController> self(this);
    RvDialog::showConfirmDialog(QStringLiteral("确定将本文移动到废纸篓么？"), [self, id] {
        if (self)
            self->moveChapterToTrash(id);
    }, options);
}

void EditChapterController::moveChapterToTrash(qint64 id)
{
    // Does nothing when the chapter the author confirmed is no longer the open one: the save below
    // writes the open chapter, which would then not be the one moved.
    if (!state.chapter || state.chapter->id != id)
        return;
    // The recycle bin closes the tab without saving: what was typed since the last save (a
    // composition in progress, a pending delay) is stored first. When the store refuses, the
    // chapter stays open and dirty rather than leaving the typing behind.
    flushAndSave({});
    if (state.isDirty())
        return;
    if (const Status moved = WriteChapterDao::moveToTrash(id); !moved.ok()) {
        qWarning("move to the recycle bin: %s", qPrintable(moved.error()));
        toast(kSaveFailed);
        return;
    }
    toast(QStringLiteral("已移动到废纸篓～"));
    // The text was stored above, so the switch is told not to save again. The chapter may already
    // be gone from the state at this point, and then there is nothing to switch away from.
    if (state.chapter)
        changeChapter(1, false);
    update();
    if (EditorChapterTree* chapters = tree())
        chapters->onRefresh();
    if (isBlackHouse())
        RvToast::showNormal(kBlackHouseLocked, RvToastGravity::center);
}

void EditChapterController::toggleAttentionMode()
{
    const bool on = !WriteSpUtil::getAttentionModeEnable();
    warnIfFailed(WriteSpUtil::setAttentionModeEnable(on), "attention mode");
    // Read back instead of taken from `on`, so the state and the message below follow what the
    // setting reports after the write, even if that write failed.
    state.attentionMode = WriteSpUtil::getAttentionModeEnable();
    calculateData();
    RvToast::showNormal(QStringLiteral("专注模式已") + (state.attentionMode ? QStringLiteral("打开") : QStringLiteral("关闭")),
                        RvToastGravity::top);
    update();
}

void EditChapterController::goRelationMap()
{
    // A copy, captured by the dialog's callback as well: the index the author picks then refers to
    // the same list the names were built from, even if the book's relations change while the
    // dialog is open.
    const QList<RelationBox> relations = state.bookRelations;
    if (relations.isEmpty()) {
        RouteMap::goRelationListPage();
        return;
    }
    // A single graph needs no choice and opens at once. With none the list page opens, and from
    // two upwards the author picks by name.
    if (relations.size() == 1) {
        RouteMap::goPersonGraphPage(relations.first());
        return;
    }
    QVariantList names;
    for (const RelationBox& relation : relations)
        names.append(relation.name);
    RvDialog::showListDialog(names, [relations](int index, const QVariant&) {
        if (index >= 0 && index < relations.size())
            RouteMap::goPersonGraphPage(relations[index]);
    });
}

void EditChapterController::goHistory()
{
    if (!needChapter())
        return;
    // Saved first because the history page is handed the stored content, which would otherwise lag
    // behind the field. The save can let the chapter go, hence the second test before its id is
    // read.
    saveIfNeeded();
    if (!state.chapter)
        return;
    QPointer<EditChapterController> self(this);
    // The page answers with the version to restore, or with no value, in which case nothing
    // changes. The controller may be gone by then, so it is reached through the QPointer.
    RouteMap::goChapterHistoryPage(state.chapter->id, storedContent(), [self](std::optional<qint64> historyId) {
        if (self && historyId)
            self->justRestoreHistory(*historyId);
    });
}

void EditChapterController::justRestoreHistory(qint64 historyId)
{
    if (!needChapter())
        return;
    auto read = WriteChapterHistoryDao::getHistoryById(historyId);
    if (!read.ok() || !read.value())
        return;
    const WriteChapterHistoryBox row = *read.value();
    // Must run before setText: the field still holds the text about to be replaced, and after the
    // load it would hold the restored version.
    addToHistoryIfNeeded(true);
    // A version without a title leaves the current title as it is.
    if (!row.title.isEmpty())
        state.titleText = row.title;
    setText(row.content, false, std::nullopt, int(row.lastSelection));
    updateTextQty(WriteTextCountUtil::charCount(row.content), WriteTextCountUtil::textCount(row.content));
    // The restored text is stored before the version leaves the history, both or neither: a
    // failed save keeps the version to restore again.
    _contentSave->stop();
    // Both delayed saves are stopped so that neither fires for a text that is written right below.
    _titleSave->stop();
    state.isDirty = true;
    // Tells the two failures apart after the transaction. False means the save itself was refused;
    // true means the save went through and a later step failed, so its write was rolled back.
    bool stored = false;
    const Status status = dao::inTransaction([&]() -> Status {
        // The save leaves today's count alone; countBookOrTodayQty runs once the whole restore has
        // succeeded.
        stored = save({.needCountTodayQty = false});
        if (!stored)
            return Status::failure(kSaveFailed);
        return WriteChapterHistoryDao::deleteHistory(historyId);
    });
    if (!status.ok()) {
        if (stored) {
            // The save was undone with the transaction: the text is still to be stored.
            qWarning("restore a version: %s", qPrintable(status.error()));
            // The save had reported success, so the flag is raised again; otherwise the restored
            // text would pass for stored although the rollback took it out.
            state.isDirty = true;
            toast(kSaveFailed);
        }
        return;
    }
    toast(QStringLiteral("恢复成功！"));
    countBookOrTodayQty();
}

QString EditChapterController::oneKeyCopyText(const QString& title, const QString& content, bool withTitle,
                                              bool withIndent, bool withEmptyLines)
{
    // Works on a copy of the content alone: the title is put in front at the end, untouched by
    // either switch.
    QString text = content;
    if (!withIndent)
        text.remove(QChar(0x3000));
    if (!withEmptyLines) {
        // Triples go before pairs. "a\n\n\nb" becomes "a\nb" here; with the pairs first it would
        // become "a\n\nb" and keep its blank line.
        text.replace(QStringLiteral("\n\n\n"), QStringLiteral("\n"));
        text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    } else {
        // Paragraphs the editor keeps on consecutive lines get the blank line between them that the
        // switch promises; breaks that are already blank lines stay as the author typed them.
        static const QRegularExpression lone(QStringLiteral("(?<!\n)\n(?!\n)"));
        // The pattern matches a line break with no other break on either side: "a\nb" becomes
        // "a\n\nb", while "a\n\nb" stays as it is.
        text.replace(lone, QStringLiteral("\n\n"));
    }
    return withTitle ? title + QLatin1Char('\n') + text : text;
}

void EditChapterController::oneKeyCopy()
{
    const QString titleKey = QStringLiteral("last_with_title_copy");
    const QString indentKey = QStringLiteral("last_with_indent_copy");
    const QString linesKey = QStringLiteral("last_with_empty_lines_copy");
    auto row = [](const QString& title, const QString& id, bool checked, bool lastRow) {
        auto entity = std::make_shared<RvFormEntity>();
        entity->title = title;
        entity->itemType = ItemType::switcher;
        entity->itemId = id;
        entity->checked = checked;
        entity->hideDivider = lastRow;
        return entity;
    };
    // The entities are shared pointers, so the copies of this list held by the form and by the
    // confirm callback point to the same switches, and the callback reads what the author set.
    // Before anything is remembered, the title is off while indent and blank lines are on.
    const RvFormEntities rows = {
        row(QStringLiteral("带标题"), QStringLiteral("item1"), RvSpUtil::getBool(titleKey, false), false),
        row(QStringLiteral("带段首缩进"), QStringLiteral("item2"), RvSpUtil::getBool(indentKey, true), false),
        row(QStringLiteral("带空行"), QStringLiteral("item3"), RvSpUtil::getBool(linesKey, true), true),
    };
    RvCustomDialogOptions options;
    options.title = QStringLiteral("一键复制");
    options.width = 450;
    options.rightBtnText = QStringLiteral("确认");
    QPointer<EditChapterController> self(this);
    options.onRightTap = [self, rows, titleKey, indentKey, linesKey] {
        if (!self)
            return;
        const bool withTitle = RvFormUtil::isCheckedOr(rows, QStringLiteral("item1"), true);
        const bool withIndent = RvFormUtil::isCheckedOr(rows, QStringLiteral("item2"), true);
        const bool withLines = RvFormUtil::isCheckedOr(rows, QStringLiteral("item3"), true);
        // The choices are remembered for the next time the dialog opens. A failed write does not
        // stop the copy.
        warnIfFailed(RvSpUtil::setBool(titleKey, withTitle), "copy switches");
        warnIfFailed(RvSpUtil::setBool(indentKey, withIndent), "copy switches");
        warnIfFailed(RvSpUtil::setBool(linesKey, withLines), "copy switches");
        // Read on confirmation and from the field, so the copy holds the text as it stands then,
        // saved or not.
        const QString content = self->_field ? self->_field->text() : QString();
        Tools::copyString(oneKeyCopyText(self->state.titleText(), content, withTitle, withIndent, withLines));
        self->toast((withTitle ? QStringLiteral("标题+") : QString()) + QStringLiteral("正文已复制到剪切板"));
    };
    RvDialog::showCustomDialog([rows] { return RvFormUtil::renderFormColumn(rows); }, options);
}

void EditChapterController::findAndReplace()
{
    if (!needChapter())
        return;
    // With a search already open, its text and the current match are kept and only the replace row
    // is shown; otherwise the search starts empty at match 0. The signal's argument tells the two
    // cases apart: true for a bar that was already open.
    if (state.isSearching) {
        state.isReplaceShown = true;
        update();
        Q_EMIT searchBarRequested(true);
        return;
    }
    state.searchText.clear();
    state.isSearching = true;
    state.isReplaceShown = true;
    state.matchIndex = 0;
    update();
    Q_EMIT searchBarRequested(false);
}

void EditChapterController::showFullBookSearch()
{
    if (!state.book || !toolbarScreens.fullBookSearch)
        return;
    toolbarScreens.fullBookSearch(state.book->id, fullBookSearchCallbacks());
}

void EditChapterController::oneKeyReformat()
{
    if (!state.chapter) {
        toast(QStringLiteral("请先打开章节或大纲"));
        return;
    }
    if (!_field)
        return;
    // The formatter returns a new text and leaves the field alone. It is compared with the present
    // text before replacing, so a chapter already in shape gets no edit and no empty undo step.
    const QString formatted = WriteFormatUtil::autoFormat(_app.settings, _field->text(), std::nullopt);
    // One edit of the whole text, like a replace: a single undo brings the chapter before it back.
    if (formatted != _field->text())
        replaceInField({{0, _field->textLength(), formatted}});
}

void EditChapterController::showOrHideTools()
{
    warnIfFailed(WriteSpUtil::setToolsEnable(!WriteSpUtil::getToolsEnable()), "phrase bar");
    // Read back after the write, so the state and the signal carry the setting as it now reads
    // rather than the value that was asked for.
    state.toolsEnable = WriteSpUtil::getToolsEnable();
    update();
    Q_EMIT phraseBarToggled(state.toolsEnable);
}

void EditChapterController::toggleFullScreen()
{
    // The lock refuses the toggle in both directions, so full screen cannot be left through this
    // action while it holds.
    if (isBlackHouse()) {
        toast(QStringLiteral("当前为小黑屋模式，无法取消全屏哦，请先完成码字目标～"));
        return;
    }
    // There may be no window service, and then the action does nothing.
    auto* window = platform::desktop::DesktopServices::current().window.get();
    if (window)
        window->setFullScreen(!window->isFullScreen());
}

void EditChapterController::goNameHelper()
{
    // The save comes before the test for the dialog, so the chapter is stored even when no dialog
    // opens.
    saveIfNeeded();
    if (toolbarScreens.nameHelperDialog)
        toolbarScreens.nameHelperDialog();
}

void EditChapterController::goWebHelper()
{
    saveIfNeeded();
    RouteMap::goWebHelper();
}
