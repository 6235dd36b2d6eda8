/*
 * Manages a word list that is readable on screen and encoded in storage, converting at the edges:
 * shownWord() on the way out, storedValue() on the way in. Both dialogs lead to submit(), which
 * adds or edits depending on whether a word came with the text. readList() fixes the shown order
 * in memory after the DAO has delivered the rows.
 */
#include "app/pages/my_book/edit_chapter/word_lists/min_gan_word_manage_controller.h"

#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "app/database/tables/record_helpers.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <algorithm>

QString MinGanWordManageController::shownWord(const WriteMinGanWordBox& word)
{
    return RecordHelpers::getMindGanWord(word).value_or(word.value);
}

QString MinGanWordManageController::storedValue(const QString& text)
{
    // Base64 output is plain ASCII, so fromLatin1 loses nothing. For example "中" is the UTF-8
    // bytes E4 B8 AD and is stored as "5Lit".
    return QString::fromLatin1(text.toUtf8().toBase64());
}

void MinGanWordManageController::addChar()
{
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmpty); };
    options.owner = this;
    // The callback may run late: the QPointer is null once the controller is destroyed, and
    // isClosed() covers one that still exists but is closed.
    QPointer<MinGanWordManageController> self(this);
    RvDialog::showInputDialog(
        QStringLiteral("新增敏感词"),
        [self](const QString& text) {
            if (self && !self->isClosed())
                self->submit(std::nullopt, text);
        },
        options);
}

void MinGanWordManageController::editChar(const WriteMinGanWordBox& word)
{
    RvInputDialogOptions options;
    options.defValue = shownWord(word);
    options.owner = this;
    QPointer<MinGanWordManageController> self(this);
    RvDialog::showInputDialog(
        QStringLiteral("编辑敏感词"),
        [self, word](const QString& text) {
            if (self && !self->isClosed())
                self->submit(word, text);
        },
        options);
}

void MinGanWordManageController::submit(const std::optional<WriteMinGanWordBox>& editing, const QString& text)
{
    // Trimming serves the check alone: " ab " passes and is stored with its spaces.
    if (text.trimmed().isEmpty()) {
        RvToast::showNormal(kBlank);
        return;
    }
    platform::Status written;
    if (editing) {
        written = WriteMinGanWordDao::edit(editing->id, storedValue(text));
    } else {
        written = WriteMinGanWordDao::add(storedValue(text));
    }
    // The success toast depends on stored() returning true, so a failed write is not reported as
    // done.
    if (stored(written))
        RvToast::showNormal(editing ? kEdited : kAdded);
}

WordListController::DeleteTexts MinGanWordManageController::deleteTexts() const
{
    return {QStringLiteral("删除敏感词"), QStringLiteral("确定删除选中的敏感词吗?")};
}

platform::Result<QList<WriteMinGanWordBox>> MinGanWordManageController::readList()
{
    auto words = WriteMinGanWordDao::getAll();
    if (!words.ok())
        return words;
    QList<WriteMinGanWordBox> list = words.value();
    // Entries (sortIndex, createTime) of (0, 50), (1, 10), (0, 20) come out as (0, 20), (0, 50),
    // (1, 10). Full ties keep the DAO's order because the sort is stable.
    std::stable_sort(list.begin(), list.end(), [](const WriteMinGanWordBox& a, const WriteMinGanWordBox& b) {
        return a.sortIndex != b.sortIndex ? a.sortIndex < b.sortIndex : a.createTime < b.createTime;
    });
    return list;
}

platform::Status MinGanWordManageController::saveOrder(const QList<qint64>& ids)
{
    return WriteMinGanWordDao::saveOrder(ids);
}

platform::Status MinGanWordManageController::remove(const QList<WriteMinGanWordBox>& chosen)
{
    return WriteMinGanWordDao::deleteList(chosen);
}
