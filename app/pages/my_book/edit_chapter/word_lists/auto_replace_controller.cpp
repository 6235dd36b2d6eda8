/*
 * Runs the add, edit, switch, order and delete actions of a rule list against AutoReplaceDao. Both
 * dialogs end in submit(), which gets no rule for an addition and the captured rule for an edit. A
 * flipped switch takes a shorter path: the list in memory changes first and the write follows from
 * the event loop. The protected overrides supply the base class with this table's queries and
 * texts.
 */
#include "app/pages/my_book/edit_chapter/word_lists/auto_replace_controller.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_lists_editor.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <QTimer>

void AutoReplaceController::addChar()
{
    // The callback ignores the first field's caret and passes on the second's, which stands in the
    // replacement.
    showTwoEditDialog({QStringLiteral("新增自动替换规则"), kHintA, kHintB, false, true, QString(), QString()},
                      [this](const QString& a, const QString& b, int, int caret) { return submit(std::nullopt, a, b, caret); });
}

void AutoReplaceController::editChar(const AutoReplaceBox& rule)
{
    showTwoEditDialog({QStringLiteral("编辑自动替换规则"), kHintA, kHintB, false, true, rule.contentA, rule.contentB},
                      [this, rule](const QString& a, const QString& b, int, int caret) { return submit(rule, a, b, caret); });
}

bool AutoReplaceController::submit(const std::optional<AutoReplaceBox>& editing, const QString& contentA,
                                   const QString& contentB, int caret)
{
    // Texts as typed: a text of spaces is a rule like any other.
    if (contentA.isEmpty()) {
        RvToast::showNormal(kEmptyA);
        return false;
    }
    if (contentB.isEmpty()) {
        RvToast::showNormal(kEmptyB);
        return false;
    }
    // The caret is a position in the replacement, so it is paired with contentB, never contentA.
    const qint64 offset = storedCaret(caret, contentB);
    if (!editing)
        return stored(AutoReplaceDao::add(contentA, contentB, offset, QString()));
    // From the captured rule only the id is used: its switch may have changed since the dialog
    // opened.
    return stored(AutoReplaceDao::edit(editing->id, contentA, contentB, offset));
}

void AutoReplaceController::setEnable(int index, bool enable)
{
    if (index < 0 || index >= count())
        return;
    state.list[index].enable = enable;
    update();
    // The id is handed on, not the index, which may point at another rule by the time the write
    // runs.
    delaySave(state.list[index].id, enable);
}

void AutoReplaceController::delaySave(qint64 id, bool enable)
{
    QTimer::singleShot(0, this, [id, enable] { tell(AutoReplaceDao::setEnable(id, enable)); });
}

void AutoReplaceController::updateWords()
{
    if (WordListsEditor* editor = _app.wordListsEditor)
        editor->reloadReplaceRules();
}

WordListController::DeleteTexts AutoReplaceController::deleteTexts() const
{
    return {QStringLiteral("删除规则"), QStringLiteral("确定删除选中的规则吗?")};
}

platform::Result<QList<AutoReplaceBox>> AutoReplaceController::readList()
{
    return AutoReplaceDao::getAllNoDelete();
}

platform::Status AutoReplaceController::saveOrder(const QList<qint64>& ids)
{
    return AutoReplaceDao::saveOrder(ids);
}

platform::Status AutoReplaceController::remove(const QList<AutoReplaceBox>& chosen)
{
    const platform::Status removed = AutoReplaceDao::deleteList(chosen);
    // A failed deletion leaves the edit time as it was.
    if (removed.ok())
        dao::stampEditTime();
    return removed;
}
