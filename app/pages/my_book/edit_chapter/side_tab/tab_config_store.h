#pragma once
// Which tabs each of the editor's two side bars shows, and in what order: the author's lists as
// stored under "edit_left_tabs" and "edit_right_tabs" (JSON arrays of {"id", "order", "side"}),
// and the tab list of one side built from them and the editor's system tabs.
#include "platform/core/result.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One configured tab of one side.
struct UserTabConfig {
    QString id;
    qint64 order = 0;
    QString side;

    QJsonObject toJson() const;
    // None when the object lacks a text id, a whole-number order or a text side.
    static std::optional<UserTabConfig> fromJson(const QJsonObject& json);
    bool operator==(const UserTabConfig&) const = default;
};

class TabConfigStore {
public:
    static inline const QString kLeftKey = QStringLiteral("edit_left_tabs");
    static inline const QString kRightKey = QStringLiteral("edit_right_tabs");

    // The list stored under the key. An absent key gives an empty list, and so does a value that
    // is not a JSON array; elements that are not well-formed tabs are skipped. The stored value
    // is never rewritten here, so a list written by a newer program survives being read.
    static QList<UserTabConfig> load(const QString& key);
    static platform::Status save(const QString& key, const QList<UserTabConfig>& list);

    // The ids of the fifteen tabs the editor knows, in system order.
    static QStringList systemOrder();
    // The ids a side shows while it has no list of its own, as a set (the tab list keeps the
    // system order).
    static QStringList defaultIds(const QString& side);
};

// The tab ids of one side: with no configs, the side's default set in system order; otherwise
// the system tabs that some config names, each once, sorted by the order of its first config
// (equal orders keep system order). Configs naming no system tab are ignored.
QStringList buildTabsForSide(const QString& side, const QList<UserTabConfig>& configs,
                             const QStringList& systemTabIds);
