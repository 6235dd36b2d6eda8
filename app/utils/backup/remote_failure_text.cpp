/*
 * Masks credentials in an error text through five pattern replacements, run one after another on a
 * copy.
 */
#include "app/utils/backup/remote_failure_text.h"

#include <QRegularExpression>

QString RemoteFailureText::clean(const QString& text)
{
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/\\s@]*@"));
    static const QRegularExpression headerLine(
        QStringLiteral("(?im)^\\s*(authorization|proxy-authorization|cookie|set-cookie|x-[a-z-]*token[a-z-]*)\\s*:.*$"));
    static const QRegularExpression scheme(QStringLiteral("(?i)\\b(bearer|basic)\\s+[A-Za-z0-9._~+/=-]+"));
    static const QRegularExpression tokenParam(
        QStringLiteral("(?i)\\b(access_token|refresh_token|token|password|pwd|code)=[^&\\s\"']*"));
    static const QRegularExpression tokenField(
        QStringLiteral("(?i)\"(access_token|refresh_token|token|password)\"\\s*:\\s*\"[^\"]*\""));
    QString out = text;
    out.replace(userInfo, QStringLiteral("\\1"));
    // A header line loses its whole value, whatever it looks like; the later patterns catch
    // credentials inside other text, so "token=abc&x=1" becomes "token=***&x=1".
    out.replace(headerLine, QStringLiteral("\\1: ***"));
    out.replace(scheme, QStringLiteral("\\1 ***"));
    out.replace(tokenParam, QStringLiteral("\\1=***"));
    out.replace(tokenField, QStringLiteral("\"\\1\":\"***\""));
    return out;
}
