#include "platform/text/csv.h"

namespace platform::text {

QString Csv::quoteField(const QString& field)
{
    // A leading byte-order mark would be skipped by a reader when the field opens the file.
    const bool needsQuotes = field.contains(u',') || field.contains(u'"') || field.contains(u'\r')
        || field.contains(u'\n') || field.startsWith(QChar(0xFEFF));
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Csv::formatRow(const QStringList& fields)
{
    // A row of one empty field is written as "" rather than as an empty line, which a reader
    // cannot tell from the line break after the last row.
    if (fields.size() == 1 && fields.front().isEmpty())
        return QStringLiteral("\"\"");
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += u',';
        row += quoteField(fields[i]);
    }
    return row;
}

QString Csv::format(const CsvRows& rows)
{
    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += formatRow(rows[i]);
    }
    return text;
}

Result<CsvRows> Csv::parse(const QString& text)
{
    CsvRows rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    bool rowPending = false;   // something of the current row has been read
    int line = 1;
    int quoteLine = 0;         // where the open quoted field began

    const qsizetype n = text.size();
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n')
            ++line;
        if (inQuotes) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < n && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if (c == u',') {
            row.append(field);
            field.clear();
            rowPending = true;
        } else if (c == u'\n' || (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')) {
            if (c == u'\r') {
                ++i;
                ++line;
            }
            row.append(field);
            rows.append(row);
            field.clear();
            row.clear();
            rowPending = false;
        } else if (c == u'"' && field.isEmpty()) {
            inQuotes = true;
            quoteLine = line;
            rowPending = true;
        } else {
            // Also a quote inside an unquoted field: kept as it stands rather than refused.
            field += c;
            rowPending = true;
        }
    }
    if (inQuotes)
        return Result<CsvRows>::failure(
            QStringLiteral("CSV 文件格式错误：第 %1 行开始的引号没有闭合").arg(quoteLine));
    if (rowPending) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

} // namespace platform::text
