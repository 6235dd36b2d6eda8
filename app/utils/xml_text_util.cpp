/*
 * Both public functions run one escaping pass and differ only in the flag that also turns double
 * quotes into an entity.
 */
#include "app/utils/xml_text_util.h"

namespace xml_text_util_detail {

QString escape(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A valid pair is copied whole and the index moves past its low half. Without this branch
        // the next test would drop both halves, and an emoji would vanish from the text.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD))
            continue;
        switch (u) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        // Element text keeps the quote as it is, since only an attribute value ends at one.
        case u'"':
            if (attribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

} // namespace xml_text_util_detail

QString XmlTextUtil::escapeText(const QString& text)
{
    return xml_text_util_detail::escape(text, false);
}

QString XmlTextUtil::escapeAttribute(const QString& text)
{
    return xml_text_util_detail::escape(text, true);
}
