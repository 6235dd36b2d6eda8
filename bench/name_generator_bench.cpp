// The name generator over a data file of 20,000 rows: 30 person names limited to three
// characters (at most 1,500 tries), the most a generation asks for (aim: under 5 ms).
#include "app/pages/com_service/name_helper/name_generator.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 20000;

QString dataText()
{
    QString text = QStringLiteral("type,category,part,condition,value\n");
    for (int i = 0; i < kRows; ++i) {
        const int part = i % 3 == 0 ? 1 : 2;
        const int sex = i % 2 + 1;
        // Parts of one to three characters, so that a length of three is met now and then.
        const QString value = QString(QChar(0x4E00 + i % 5000)).repeated(1 + i % 3);
        text += QStringLiteral("person,%1,%2,%3,%4\n").arg(1 + i % 3).arg(part).arg(sex).arg(value);
    }
    return text;
}

void BM_ThirtyLengthLimitedPersonNames(benchmark::State& state)
{
    const QList<CsvItem> rows = NameGenerator::parseCsv(dataText());
    QRandomGenerator random(11);
    NameOptions options;
    options.allowedLengths = QList<int>{3};
    options.category = NameCategory::china;
    options.condition = NameCondition::male;
    for (auto _ : state)
        benchmark::DoNotOptimize(NameGenerator::getRandomItemsByType(30, rows, NameType::person, options, random));
    state.SetLabel(QStringLiteral("%1 rows, 30 names of three characters, at most 1500 tries").arg(rows.size()).toStdString());
}
BENCHMARK(BM_ThirtyLengthLimitedPersonNames)->Unit(benchmark::kMillisecond);

} // namespace
