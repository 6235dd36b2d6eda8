#pragma once
// Comma-separated values as RFC 4180 has them: fields separated by ",", a field that holds a comma,
// a double quote, a carriage return or a line feed enclosed in double quotes with its own double
// quotes doubled, rows separated by CR LF. The writer puts no line break after the last row; the
// reader takes rows ended by CR LF or by a bare LF, with or without a line break after the last row.
// Memory: the rows read take about the text's own size again, never more than a fixed multiple.
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::text {

using CsvRows = QList<QStringList>;

class Csv {
public:
    // One field as it stands in a file: quoted only when it has to be.
    static QString quoteField(const QString& field);
    static QString formatRow(const QStringList& fields);
    // The rows joined by CR LF, without a line break after the last one.
    static QString format(const CsvRows& rows);

    // Every row with its fields. A byte-order mark at the start is skipped; an empty text has no
    // rows; an empty line inside the text is a row of one empty field. A quoted field that is
    // never closed is an error, since the rest of the text cannot be told apart.
    static Result<CsvRows> parse(const QString& text);
};

} // namespace platform::text
