/*
 * Loads a chapter's saved versions into the page state, tracks which one is selected, and carries
 * out the page's dialogs. A refresh rebuilds the list, selects the newest version, reads that
 * version's full text and then calls update(), so the page is rebuilt from a finished state.
 * Selecting follows the same order: id, text, update(). Dialog callbacks run later, so they hold
 * the controller through a QPointer and do nothing once it is gone.
 */
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_controller.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/router/route_map.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;

// The pointer points into versions, so it is good only until the list is next changed; onRefresh()
// clears that list.
const ChapterHistoryVersion* ChapterHistoryState::selected() const
{
    const int row = selectedRow();
    return row < 0 ? nullptr : &versions.at(row);
}

// Looks the id up each time instead of storing a row, so an id that is no longer in the list
// counts as no selection.
int ChapterHistoryState::selectedRow() const
{
    if (!selectedId)
        return -1;
    for (int i = 0; i < versions.size(); ++i) {
        if (versions.at(i).box.id == *selectedId)
            return i;
    }
    return -1;
}

ChapterHistoryController::ChapterHistoryController(qint64 chapterId, const QString& curText, QObject* parent)
    : RvPageController(parent)
{
    state.chapterId = chapterId;
    state.curText = curText;
}

void ChapterHistoryController::onInit()
{
    onRefresh();
}

void ChapterHistoryController::onRefresh()
{
    auto read = WriteChapterHistoryDao::getListed(state.chapterId);
    if (!read.ok())
        RvToast::showNormal(read.error());
    // A failed read goes on with an empty list after its toast, which also clears the selection
    // and its text.
    const QList<WriteChapterHistoryBox> oldestFirst = read.ok() ? std::move(read).value() : QList<WriteChapterHistoryBox>{};
    state.versions.clear();
    state.versions.reserve(oldestFirst.size());
    // Walks backwards to put the newest first while numbering from the oldest: three records give
    // 版本3, 版本2, 版本1. The numbers are positions, so deleting the oldest turns 版本2 into 版本1.
    for (qsizetype i = oldestFirst.size() - 1; i >= 0; --i)
        state.versions.append({oldestFirst.at(i), u"版本"_s + QString::number(i + 1)});
    // The selection goes to the newest version at every refresh, even when the one chosen before
    // is still listed.
    state.selectedId = state.versions.isEmpty() ? std::nullopt : std::optional<qint64>(state.versions.first().box.id);
    readSelectedText();
    update();
}

// The text is cleared first, so a failed read leaves it empty and not holding the text of the
// version selected before.
void ChapterHistoryController::readSelectedText()
{
    // Only the version shown is read whole.
    state.selectedText.clear();
    if (!state.selectedId)
        return;
    auto read = WriteChapterHistoryDao::getHistoryById(*state.selectedId);
    if (!read.ok()) {
        RvToast::showNormal(read.error());
        return;
    }
    // A successful read may still hold no record; the text then stays empty.
    if (read.value())
        state.selectedText = std::move(read.value()->content);
}

void ChapterHistoryController::selectVersion(qint64 id)
{
    state.selectedId = id;
    readSelectedText();
    update();
    if (state.compare)
        Q_EMIT scrollToEndRequested();
}

void ChapterHistoryController::setCompare(bool on)
{
    if (state.compare == on)
        return;
    state.compare = on;
    update();
}

QString ChapterHistoryController::deleteMessage(const QString& label)
{
    return u"确定删除【"_s + label + u"】吗? "_s;
}

// The id is copied out because the reference may point into state.versions, which a refresh can
// replace while the dialog is open.
void ChapterHistoryController::deleteRecord(const ChapterHistoryVersion& version)
{
    RvConfirmDialogOptions options;
    options.title = u"删除历史版本"_s;
    const qint64 id = version.box.id;
    QPointer<ChapterHistoryController> self(this);
    RvDialog::showConfirmDialog(deleteMessage(version.label), [self, id] {
        if (!self)
            return;
        const platform::Status removed = WriteChapterHistoryDao::deleteHistory(id);
        if (!removed.ok())
            RvToast::showNormal(removed.error());
        // The list is read again even when the deletion failed, so it shows what the database
        // holds.
        self->onRefresh();
    }, options);
}

// Writes nothing itself: a confirmed restore only emits the version's id as the page's result.
void ChapterHistoryController::restore(const ChapterHistoryVersion& version)
{
    RvConfirmDialogOptions options;
    options.title = u"恢复选中版本"_s;
    options.msgTextAlign = Qt::AlignLeft;
    options.rightBtnText = u"立即恢复"_s;
    const qint64 id = version.box.id;
    QPointer<ChapterHistoryController> self(this);
    RvDialog::showConfirmDialog(
        u"使用选中时间节点的历史记录覆盖本地版本，覆盖时会对本地版本尝试生成新历史记录，是否确认操作？"_s,
        [self, id] {
            if (self)
                Q_EMIT self->closeRequested(QVariantMap{{RouteMap::resultHistoryId, id}});
        },
        options);
}

QString ChapterHistoryController::whyText(qint64 maxQty)
{
    const QString n = QString::number(maxQty);
    return u"1. 每隔 1 分钟，会生成一条历史版本记录。\n2. 每次【同步】章节数据时，会生成一条当前的数据作为历史版本记录。\n3. 每个章节【最多】生成【"_s +
           n + u"条】记录，超过的只保留最近 "_s + n +
           u" 条。\n4. 第3点中的【最大保留版本数】可以自己设置，仅对当前设备生效。\n5.【点击】任意一条历史版本记录可以【恢复】数据。\n6. 历史版本数据很多，因此不进行同步，【仅保留在设备本地】。"_s;
}

void ChapterHistoryController::showWhy()
{
    RvMsgDialogOptions options;
    options.title = u"历史版本功能说明"_s;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(whyText(WriteSpUtil::getHistoryMaxQty()), options);
}

void ChapterHistoryController::showSettingMaxQtyDialog()
{
    RvInputDialogOptions options;
    options.placeHolder = u"请输入最大保留版本数(2~1000)"_s;
    options.defValue = QString::number(WriteSpUtil::getHistoryMaxQty());
    options.inputFormatters = TextInputFormatUtils::integer();
    QPointer<ChapterHistoryController> self(this);
    RvDialog::showInputDialog(u"修改最大保留版本数"_s, [self](const QString& text) {
        if (self)
            self->applyMaxQty(text);
    }, options);
}

void ChapterHistoryController::applyMaxQty(const QString& text)
{
    bool ok = false;
    // Text that is no number, or one too large for qint64, becomes 0 and so fails the range check
    // below with the same toast. " 50 " passes as 50, "1" is refused, 2 and 1000 are both
    // accepted.
    qint64 qty = text.trimmed().toLongLong(&ok);
    if (!ok)
        qty = 0;
    if (qty < kMinQty || qty > kMaxQty) {
        RvToast::showNormal(kQtyRange);
        return;
    }
    const platform::Status stored = WriteSpUtil::setHistoryMaxQty(qty);
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        return;
    }
    RvToast::showSuccess(u"最大保留版本数已修改为："_s + QString::number(qty));
}
