/*
 * Keeps each side's tab list as compact JSON and works out which ids a bar shows. The side bar
 * passes the result of load to buildTabsForSide along with systemOrder. An empty list there means
 * the defaults, so a missing key, an unreadable value and a stored empty array all end in the
 * default set.
 */
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"

#include "lumenkit/utils/rv_sp_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cmath>

QJsonObject UserTabConfig::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("order"), order}, {QStringLiteral("side"), side}};
}

std::optional<UserTabConfig> UserTabConfig::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(QStringLiteral("id"));
    const QJsonValue order = json.value(QStringLiteral("order"));
    const QJsonValue side = json.value(QStringLiteral("side"));
    // A number written as text, such as "2", is refused rather than converted.
    if (!id.isString() || !order.isDouble() || !side.isString())
        return std::nullopt;
    const double number = order.toDouble();
    // An order of 2.0 passes as 2, while 2.5 makes the whole entry invalid instead of being
    // rounded.
    if (number != std::floor(number))
        return std::nullopt;
    return UserTabConfig{id.toString(), qint64(number), side.toString()};
}

QList<UserTabConfig> TabConfigStore::load(const QString& key)
{
    const QString stored = RvSpUtil::getString(key);
    if (stored.isNull())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
    if (!document.isArray())
        return {};
    QList<UserTabConfig> list;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            continue;
        if (std::optional<UserTabConfig> config = UserTabConfig::fromJson(element.toObject()))
            list.append(std::move(*config));
    }
    return list;
}

// The array keeps the order of the list, but the strip is sorted by each entry's order field.
// Position matters only where an id occurs twice or more, since buildTabsForSide takes the first.
platform::Status TabConfigStore::save(const QString& key, const QList<UserTabConfig>& list)
{
    QJsonArray array;
    for (const UserTabConfig& config : list)
        array.append(config.toJson());
    return RvSpUtil::setString(key, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

QStringList TabConfigStore::systemOrder()
{
    return {QStringLiteral("menu"),        QStringLiteral("gang"),         QStringLiteral("card"),
            QStringLiteral("timeline"),    QStringLiteral("mindmap"),      QStringLiteral("relation"),
            QStringLiteral("mark"),        QStringLiteral("previewLeft"),  QStringLiteral("previewRight"),
            QStringLiteral("theme"),       QStringLiteral("format"),       QStringLiteral("other"),
            QStringLiteral("notes"),       QStringLiteral("pinzi"),        QStringLiteral("read")};
}

QStringList TabConfigStore::defaultIds(const QString& side)
{
    // Any side other than "right" gets the left set. The order written here does not reach the
    // strip: relation stands fifth but is shown first, because it precedes theme in the system
    // order.
    if (side == u"right")
        return {QStringLiteral("theme"), QStringLiteral("format"),   QStringLiteral("other"), QStringLiteral("notes"),
                QStringLiteral("relation"), QStringLiteral("pinzi"), QStringLiteral("read")};
    return {QStringLiteral("menu"),     QStringLiteral("gang"),    QStringLiteral("card"),
            QStringLiteral("timeline"), QStringLiteral("mindmap"), QStringLiteral("mark")};
}

QStringList buildTabsForSide(const QString& side, const QList<UserTabConfig>& configs, const QStringList& systemTabIds)
{
    if (configs.isEmpty()) {
        const QStringList wanted = TabConfigStore::defaultIds(side);
        QStringList tabs;
        for (const QString& id : systemTabIds)
            if (wanted.contains(id) && !tabs.contains(id))
                tabs.append(id);
        return tabs;
    }
    // Once there are configs, neither the side argument nor a config's own side field is
    // consulted; the caller picked the side by its storage key.
    struct Kept {
        QString id;
        qint64 order;
    };
    QList<Kept> kept;
    for (const QString& id : systemTabIds) {
        if (std::any_of(kept.begin(), kept.end(), [&id](const Kept& k) { return k.id == id; }))
            continue;
        // With configs card 1, menu 2, card 0, the walk over the system tabs keeps menu with 2 and
        // card with 1, as the later card is ignored. Sorting then gives card, menu.
        const auto first = std::find_if(configs.begin(), configs.end(),
                                        [&id](const UserTabConfig& config) { return config.id == id; });
        if (first != configs.end())
            kept.append({id, first->order});
    }
    // The sort has to be stable, since kept is in system order and equal orders must stay that
    // way.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.order < b.order; });
    QStringList tabs;
    for (const Kept& k : kept)
        tabs.append(k.id);
    return tabs;
}
