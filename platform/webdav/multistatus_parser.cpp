/*
 * Walks a multistatus answer element by element and turns it into FileInfo entries. parse checks
 * the root element, then has readResponse gather each response's href and properties into a
 * RawEntry; only then are the folder itself and unusable names dropped and paths built. The two
 * share one forward-only reader, so readResponse must consume exactly its own element, or the loop
 * in parse loses its place. A date or size that can't be read keeps its default, while broken XML
 * fails the whole listing.
 */
#include "platform/webdav/multistatus_parser.h"

#include <QLocale>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>

namespace platform::webdav {

namespace multistatus_detail {

// Elements are matched by namespace, not prefix, so "D:href", "d:href" and a plain href under a
// default DAV: namespace all count.
const QString davNs = QStringLiteral("DAV:");

// Serves twice: for a whole response, and for the properties of one propstat until its status is
// known.
struct RawEntry {
    QString href;
    bool isDir = false;
    qint64 size = 0;
    QDateTime created;
    QDateTime modified;
};

// getlastmodified: "Mon, 14 Dec 2026 13:31:14 GMT" (RFC 1123).
QDateTime parseHttpDate(const QString& text)
{
    const QString s = text.trimmed();
    QDateTime t = QDateTime::fromString(s, Qt::RFC2822Date);
    if (!t.isValid()) {
        // The fallback cuts the four characters of the zone and reads the rest with English day
        // and month names, whatever the user's locale. Setting the zone afterwards keeps the clock
        // reading: 13:31:14 stays 13:31:14, now in UTC.
        QString noZone = s;
        if (noZone.endsWith(QLatin1String(" GMT")) || noZone.endsWith(QLatin1String(" UTC")))
            noZone.chop(4);
        t = QLocale::c().toDateTime(noZone, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
        if (t.isValid())
            t.setTimeZone(QTimeZone::utc());
    }
    return t;
}

// creationdate: ISO 8601.
QDateTime parseIsoDate(const QString& text)
{
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return t;
}

// A missing or one-word status line counts as success, so the properties are kept when a server
// omits it. "HTTP/1.1 404 Not Found" gives 404 and fails; a code that is no number reads as 0 and
// fails too.
bool isSuccessStatus(const QString& statusLine)
{
    // "HTTP/1.1 200 OK"
    const QStringList words = statusLine.simplified().split(u' ');
    if (words.size() < 2)
        return true;
    const int code = words[1].toInt();
    return code >= 200 && code <= 299;
}

// "/dav/a//" becomes "/dav/a", but "/" stays, since the loop stops at one character.
QString trimmedSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Reads one <response>; the reader stands on its start element.
RawEntry readResponse(QXmlStreamReader& xml)
{
    RawEntry entry;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != davNs) {
            xml.skipCurrentElement();
        } else if (xml.name() == u"href") {
            entry.href = xml.readElementText().trimmed();
        } else if (xml.name() == u"propstat") {
            // Held apart because the status may come after the properties it judges.
            RawEntry props;
            QString status;
            while (xml.readNextStartElement()) {
                if (xml.namespaceUri() == davNs && xml.name() == u"status") {
                    status = xml.readElementText();
                } else if (xml.namespaceUri() == davNs && xml.name() == u"prop") {
                    while (xml.readNextStartElement()) {
                        const bool dav = xml.namespaceUri() == davNs;
                        if (dav && xml.name() == u"resourcetype") {
                            while (xml.readNextStartElement()) {
                                if (xml.namespaceUri() == davNs && xml.name() == u"collection")
                                    props.isDir = true;
                                // Leaves the child element, known or not, so the loop moves on to
                                // its next sibling.
                                xml.skipCurrentElement();
                            }
                        } else if (dav && xml.name() == u"getcontentlength") {
                            // Text that is no number reads as 0, and a negative length is raised
                            // to 0.
                            props.size = std::max<qint64>(0, xml.readElementText().trimmed().toLongLong());
                        } else if (dav && xml.name() == u"getlastmodified") {
                            props.modified = parseHttpDate(xml.readElementText());
                        } else if (dav && xml.name() == u"creationdate") {
                            props.created = parseIsoDate(xml.readElementText());
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            // Properties the server could not give come in a propstat of their own with 404.
            if (isSuccessStatus(status)) {
                // Merges rather than overwrites: a second successful propstat that lacks a value
                // doesn't wipe out one found earlier.
                entry.isDir = entry.isDir || props.isDir;
                if (props.size > 0)
                    entry.size = props.size;
                if (props.modified.isValid())
                    entry.modified = props.modified;
                if (props.created.isValid())
                    entry.created = props.created;
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return entry;
}

} // namespace multistatus_detail

using namespace multistatus_detail;

Result<QList<FileInfo>> MultistatusParser::parse(const QByteArray& body, const QString& folderPath, const QString& folderUrlPath)
{
    const QString invalid = QStringLiteral("服务器返回的文件列表无法解析");
    QXmlStreamReader xml(body);
    // An empty body, or an HTML page sent with a success status, stops here.
    if (!xml.readNextStartElement() || xml.namespaceUri() != davNs || xml.name() != u"multistatus")
        return Result<QList<FileInfo>>::failure(invalid);

    QList<FileInfo> files;
    const QString self = trimmedSlashes(folderUrlPath);
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != davNs || xml.name() != u"response") {
            xml.skipCurrentElement();
            continue;
        }
        const RawEntry raw = readResponse(xml);
        if (raw.href.isEmpty())
            continue;
        // The href is a path or a whole URL, percent-encoded. The name is decoded from the last
        // encoded part, so an encoded "/" inside it shows up and the entry is left out.
        const QUrl href(raw.href);
        // A path and a whole URL both reduce to their path, and the final "/" doesn't matter:
        // "/dav/a/" matches a self of "/dav/a".
        if (trimmedSlashes(href.path(QUrl::FullyDecoded)) == self)
            continue;
        const QString encodedPath = trimmedSlashes(href.path(QUrl::FullyEncoded));
        // "/dav/a/b%20c.txt" gives "b%20c.txt", then "b c.txt". A bare "/" gives an empty name and
        // is dropped below.
        const QString name = QUrl::fromPercentEncoding(encodedPath.section(u'/', -1).toUtf8());
        if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'\\') || name.contains(u'/'))
            continue;
        FileInfo info;
        info.name = name;
        // The root already ends with "/": "/" gives "/x", while "/a" gives "/a/x".
        info.path = folderPath.endsWith(u'/') ? QString(folderPath + name) : QString(folderPath + u'/' + name);
        info.isDir = raw.isDir;
        info.size = raw.isDir ? 0 : raw.size;
        info.created = raw.created;
        info.modified = raw.modified;
        files.append(info);
    }
    // The loop ends the same way on a parse error as at the closing tag. Without this check a
    // truncated answer would pass for a complete, shorter list.
    if (xml.hasError())
        return Result<QList<FileInfo>>::failure(invalid);
    return files;
}

} // namespace platform::webdav
