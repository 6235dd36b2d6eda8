#include "app/database/db_manager/auto_replace_dao.h"

#include "app/database/db_manager/sync_merge_auto_replace.h"
#include "app/database/db_manager/stored_changes.h"
#include "app/database/db_manager/word_list_support.h"

using platform::Result;
using platform::Status;
using A = AutoReplaceBox_;

Status AutoReplaceDao::add(const QString& contentA, const QString& contentB, qint64 cursorIndex, const QString& remark)
{
    if (contentA.isEmpty() || contentB.isEmpty())
        return Status::success();
    AutoReplaceBox rule;
    rule.contentA = contentA;
    rule.contentB = contentB;
    rule.cursorIndex = cursorIndex;
    rule.remark = remark;
    rule.isDelete = 0;
    rule.enable = true;
    return dao::word_list::add(rule);
}

Result<qint64> AutoReplaceDao::count()
{
    return dao::box<AutoReplaceBox>().count();
}

Result<QList<AutoReplaceBox>> AutoReplaceDao::getAll()
{
    return dao::word_list::findInHandOrder<AutoReplaceBox, A>();
}

Result<QList<AutoReplaceBox>> AutoReplaceDao::getAllNoDelete()
{
    return dao::word_list::findInHandOrder<AutoReplaceBox, A>(A::isDelete.equals(0) || A::isDelete.isNull());
}

Result<QList<AutoReplaceBox>> AutoReplaceDao::getAllEnabled()
{
    return dao::word_list::findInHandOrder<AutoReplaceBox, A>(A::enable.equals(true)
                                                               && (A::isDelete.equals(0) || A::isDelete.isNull()));
}

Status AutoReplaceDao::update(AutoReplaceBox rule)
{
    return dao::word_list::update(rule, true);
}

Status AutoReplaceDao::saveOrder(const QList<qint64>& ids)
{
    return dao::saveOrder<AutoReplaceBox>(ids);
}

Status AutoReplaceDao::setEnable(qint64 id, bool enable)
{
    return dao::changeStored<AutoReplaceBox>(
        {id}, [enable](AutoReplaceBox& rule, qsizetype) { rule.enable = enable; }, {A::enable});
}

Status AutoReplaceDao::edit(qint64 id, const QString& contentA, const QString& contentB, qint64 cursorIndex)
{
    return dao::changeStored<AutoReplaceBox>(
        {id},
        [&](AutoReplaceBox& rule, qsizetype) {
            rule.contentA = contentA;
            rule.contentB = contentB;
            rule.cursorIndex = cursorIndex;
        },
        {A::contentA, platform::objectstore::StringProperty<AutoReplaceBox>(&AutoReplaceBox::contentB),
         platform::objectstore::LongProperty<AutoReplaceBox>(&AutoReplaceBox::cursorIndex)});
}

Status AutoReplaceDao::deleteList(QList<AutoReplaceBox> rules)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    for (AutoReplaceBox& rule : rules) {
        rule.isDelete = 1;
        rule.updateTime = now;
    }
    return dao::box<AutoReplaceBox>().putMany(rules);
}

Status AutoReplaceDao::createDefDataIfNeeded()
{
    LET(n, count());
    if (n > 0)
        return Status::success();
    return add(QStringLiteral("。。。"), QStringLiteral("……"), 2, QStringLiteral("输入3个句号自动变省略号"));
}

platform::Status AutoReplaceDao::syncAll(QList<AutoReplaceBox> remote)
{
    return SyncMergeAutoReplace::merge(std::move(remote));
}
