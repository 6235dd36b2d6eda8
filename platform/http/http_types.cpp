#include "platform/http/http_types.h"

#include <QUrlQuery>

namespace platform::http {

namespace http_types_detail {
QByteArray findHeader(const Headers& headers, const QByteArray& name)
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}
} // namespace http_types_detail

QByteArray Request::header(const QByteArray& name) const
{
    return http_types_detail::findHeader(headers, name);
}

void Request::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    headers.append({name, value});
}

void Request::setFormBody(const QVariantMap& fields)
{
    QUrlQuery form;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        form.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                          QString::fromUtf8(QUrl::toPercentEncoding(it.value().toString())));
    body = form.query(QUrl::FullyEncoded).toUtf8();
    setHeader("Content-Type", "application/x-www-form-urlencoded");
}

QByteArray Response::header(const QByteArray& name) const
{
    return http_types_detail::findHeader(headers, name);
}

} // namespace platform::http
