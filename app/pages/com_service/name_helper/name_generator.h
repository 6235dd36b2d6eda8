#pragma once
// Random names from the shipped name data ("assets/names/name_data.csv", parsed once per run):
// a two-part kind joins a first part and a second part of the chosen country and sex (a fixed
// prefix or suffix stands in for either), a one-part kind takes whole values; both may repeat.
// With allowed lengths, names are drawn until enough fit or fifty tries per name have been made.
#include "app/pages/com_service/name_helper/name_kinds.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

struct NameOptions {
    std::optional<QList<int>> allowedLengths;
    std::optional<NameCategory> category;
    std::optional<NameCondition> condition;
    QString prefix;
    QString suffix;
};

class NameGenerator {
public:
    static inline const QString kAsset = QStringLiteral(":/assets/names/name_data.csv");

    // The rows of a data text after its header row; rows of fewer than five fields are skipped,
    // and an unreadable text gives none.
    static QList<CsvItem> parseCsv(const QString& text);
    // The shipped rows, read and parsed on first use and kept for the run.
    static const QList<CsvItem>& loadCsvFromAssets();

    static QStringList getRandomItemsByType(int count, const QList<CsvItem>& rows, NameType type,
                                            const NameOptions& options, QRandomGenerator& random);

    // The names grid's columns for an available width: one per 120, at least three.
    static int columnsFor(double width);
};
