/*
 * Derives a module's name and icon from its id and turns a saved id text into a list of open
 * modules. Both lookups use the same ids and the same fallback, so a new id needs a branch in
 * each.
 */
#include "app/pages/function_setting/module_manage/mold_manage_entity.h"

#include <QStringList>

QString MoldManageEntity::getName() const
{
    if (id == QLatin1String("1"))
        return QStringLiteral("最近编辑");
    if (id == QLatin1String("2"))
        return QStringLiteral("综合服务");
    if (id == QLatin1String("3"))
        return QStringLiteral("数据统计");
    if (id == QLatin1String("4"))
        return QStringLiteral("功能设置");
    // Works has no branch of its own: whatever is not "1" to "4" ends here.
    return QStringLiteral("我的作品");
}

QString MoldManageEntity::getIcon() const
{
    if (id == QLatin1String("1"))
        return QStringLiteral("assets/images/svg/ic_svg_recent.svg");
    if (id == QLatin1String("2"))
        return QStringLiteral("assets/images/svg/iv_svg_service.svg");
    if (id == QLatin1String("3"))
        return QStringLiteral("assets/images/svg/iv_svg_count.svg");
    // The same id as kSettingId, which canSwitch() tests.
    if (id == QLatin1String("4"))
        return QStringLiteral("assets/images/svg/iv_svg_setting.svg");
    return QStringLiteral("assets/images/svg/ic_svg_my_book.svg");
}

QList<MoldManageEntity> MoldManageEntity::openModulesOf(const QString& openedIds)
{
    QList<MoldManageEntity> modules;
    // "4,1" gives modules 4 and 1, both open; a repeated id would appear twice.
    for (const QString& id : openedIds.split(QLatin1Char(',')))
        modules.append(MoldManageEntity{id, true});
    return modules;
}
