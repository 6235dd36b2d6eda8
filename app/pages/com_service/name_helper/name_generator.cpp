/*
 * Turns the name data into rows and draws random names from them. The shipped text goes through
 * parseCsv once and the rows are then handed by the caller to getRandomItemsByType, which filters
 * them by kind and options before drawing. The random generator is passed in too, so a caller with
 * a seeded one gets repeatable names.
 */
#include "app/pages/com_service/name_helper/name_generator.h"

#include "platform/text/csv.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcNames, "pennova.names")

QList<CsvItem> NameGenerator::parseCsv(const QString& text)
{
    auto parsed = platform::text::Csv::parse(text);
    if (!parsed.ok()) {
        qCWarning(lcNames) << "name data unreadable:" << parsed.error();
        return {};
    }
    const platform::text::CsvRows& fields = parsed.value();
    QList<CsvItem> rows;
    rows.reserve(fields.size());
    // Starts at 1 to pass over the header row. A text without any rows skips the loop altogether.
    for (qsizetype i = 1; i < fields.size(); ++i)
        if (std::optional<CsvItem> row = CsvItem::fromList(fields[i]))
            rows.append(std::move(*row));
    return rows;
}

const QList<CsvItem>& NameGenerator::loadCsvFromAssets()
{
    // The static is filled by its first caller and kept whatever the outcome: if the file cannot
    // be opened, the empty list stays for the run.
    static const QList<CsvItem> rows = [] {
        QFile file(kAsset);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcNames) << "name data missing";
            return QList<CsvItem>();
        }
        return parseCsv(QString::fromUtf8(file.readAll()));
    }();
    return rows;
}

QStringList NameGenerator::getRandomItemsByType(int count, const QList<CsvItem>& rows, NameType type,
                                                const NameOptions& options, QRandomGenerator& random)
{
    // With both parts fixed there is nothing left to draw, so the same name is repeated without
    // looking at the rows or the allowed lengths.
    if (!options.prefix.isEmpty() && !options.suffix.isEmpty())
        return QStringList(count, options.prefix + options.suffix);
    const auto matches = [&](const CsvItem& row) {
        if (row.type != type)
            return false;
        // A row without a category fails a requested one, whereas below a row without a condition
        // suits either sex.
        if (options.category && row.category != options.category)
            return false;
        return !options.condition || !row.condition || row.condition == options.condition;
    };
    // Needs a non-empty list; both branches return early on empty lists before drawing. The
    // pointers refer into `rows`, which must stay unchanged meanwhile.
    const auto pick = [&random](const QList<const CsvItem*>& from) {
        return from[qsizetype(random.bounded(quint32(from.size())))]->value;
    };
    QStringList names;
    // One-part kinds use neither a lone prefix or suffix nor the allowed lengths.
    if (!NameTypeExtension::info(type).twoParts) {
        QList<const CsvItem*> values;
        for (const CsvItem& row : rows)
            if (matches(row))
                values.append(&row);
        if (values.isEmpty())
            return {};
        for (int i = 0; i < count; ++i)
            names.append(pick(values));
        return names;
    }
    QList<const CsvItem*> firsts;
    QList<const CsvItem*> seconds;
    for (const CsvItem& row : rows) {
        if (!matches(row))
            continue;
        if (row.part == QLatin1String("1"))
            firsts.append(&row);
        else if (row.part == QLatin1String("2"))
            seconds.append(&row);
    }
    // Both lists must have rows even when a prefix or suffix would replace one of them.
    if (firsts.isEmpty() || seconds.isEmpty())
        return {};
    const auto one = [&]() -> QString {
        return (options.prefix.isEmpty() ? pick(firsts) : options.prefix)
               + (options.suffix.isEmpty() ? pick(seconds) : options.suffix);
    };
    if (!options.allowedLengths || options.allowedLengths->isEmpty()) {
        for (int i = 0; i < count; ++i)
            names.append(one());
        return names;
    }
    // Bounds the search when few or no names fit: 30 names allow 1500 draws, after which fewer
    // than `count` may be returned.
    const qint64 attempts = qint64(count) * 50;
    for (qint64 tried = 0; tried < attempts && names.size() < count; ++tried) {
        QString name = one();
        // Characters, not UTF-16 units: a name with a character beyond the basic plane counts it once.
        if (options.allowedLengths->contains(int(name.toUcs4().size())))
            names.append(std::move(name));
    }
    return names;
}

int NameGenerator::columnsFor(double width)
{
    // Rounds to the nearest count rather than down: 400 gives 3 columns, 660 (5.5) gives 6.
    return std::max(3, int(std::lround(width / 120)));
}
