#pragma once
// One module of the home page's bar: works, recent edits, services, statistics or settings. Name,
// icon and whether it may be switched off follow from the id alone.
#include <QList>
#include <QString>

struct MoldManageEntity {
    static inline const QString kAllTabIds = QStringLiteral("sp_all_tab_ids");
    static inline const QString kOpenedTabIds = QStringLiteral("sp_opened_tab_ids");
    // The settings module: always in the bar.
    static inline const QString kSettingId = QStringLiteral("4");

    QString id;
    bool isOpen = true;

    // "我的作品", "最近编辑", "综合服务", "数据统计", "功能设置"; any other id is named as the works.
    QString getName() const;
    // Path of the module's SVG among the packaged assets ("assets/images/svg/…").
    QString getIcon() const;
    bool canSwitch() const { return id != kSettingId; }

    bool operator==(const MoldManageEntity& other) const = default;

    // One open module per id of the text, in its order (ids joined with ",").
    static QList<MoldManageEntity> openModulesOf(const QString& openedIds);
};
