#pragma once
// Saved sites of the web helper.
#include "app/database/tables/web_helper_box.h"
#include "platform/core/result.h"

#include <QList>

class WebHelperDao {
public:
    static inline const QString kDefaultSiteName = QStringLiteral("百度");
    static inline const QString kDefaultSiteUrl = QStringLiteral("https://www.baidu.com/");

    // Refused silently when name or url is empty.
    static platform::Status add(const QString& name, const QString& url);
    static platform::Result<qint64> count();
    static platform::Result<QList<WebHelperBox>> getAll();
    static platform::Result<QList<WebHelperBox>> getAllEnabled();
    static platform::Status update(WebHelperBox site, bool byHand = true);
    static platform::Status updateList(QList<WebHelperBox> sites);
    // The hand order of the listed sites, written on the rows as stored now.
    static platform::Status saveOrder(const QList<qint64>& ids);
    // For good, with delete records; stamps the edit time.
    static platform::Status deleteList(const QList<WebHelperBox>& sites);
    static platform::Status createDefDataIfNeeded();

    // Merges another device's sites, matched by url.
    static platform::Status syncAll(QList<WebHelperBox> remote);
};
