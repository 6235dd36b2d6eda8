#include "app/config/web_pages.h"

namespace web_pages_detail {

QString& hostSetting()
{
    static QString host(QStringLiteral("https://www.pennova.app"));
    return host;
}

} // namespace web_pages_detail

QString WebPages::host() { return web_pages_detail::hostSetting(); }

void WebPages::setHost(const QString& host)
{
    QString h = host;
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    web_pages_detail::hostSetting() = h;
}

QString WebPages::privacyPolicyUrl() { return host() + kPrivacyPolicyPath; }

QString WebPages::lessonUrl() { return host() + kLessonPath; }
QString WebPages::dataSyncLessonUrl() { return host() + kDataSyncLessonPath; }
