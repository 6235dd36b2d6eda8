#pragma once
// The kinds of names the name generator proposes (person names, places, techniques, equipment …),
// the countries and sexes of person names, and one row of the shipped name data: each kind with
// its code in the data file, its tab label, whether names join a first and a second part, and
// how many names one generation shows.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class NameType { person, eastPlace, westPlace, wuxia, xiuxian, xuanhuan, equipment, weapon, faction, pill, animal, plant };
enum class NameCategory { china, japan, western };
enum class NameCondition { male, female };

struct NameTypeInfo {
    NameType type;
    QString code;
    QString label;
    bool twoParts;
    int count;
};

namespace NameTypeExtension {
// The twelve kinds in tab order.
const QList<NameTypeInfo>& all();
const NameTypeInfo& info(NameType type);
// The kind whose code equals the trimmed text; none for any other text.
std::optional<NameType> fromCode(const QString& code);
QString toString(NameType type); // "NameType.person"
} // namespace NameTypeExtension

namespace NameCategoryExtension {
// 1 china, 2 japan, 3 western (the trimmed text as an integer); none otherwise.
std::optional<NameCategory> fromCode(const QString& code);
QString toString(NameCategory category); // "NameCategory.china"
} // namespace NameCategoryExtension

namespace NameConditionExtension {
// 1 male, 2 female; none otherwise (a row that suits both sexes).
std::optional<NameCondition> fromCode(const QString& code);
QString toString(NameCondition condition); // "NameCondition.male"
} // namespace NameConditionExtension

// One row of the name data: type code, category code, part ("1" first, "2" second), condition
// code, value. A row of fewer than five fields is no row.
struct CsvItem {
    std::optional<NameType> type;
    QString part;
    std::optional<NameCategory> category;
    std::optional<NameCondition> condition;
    QString value;

    static std::optional<CsvItem> fromList(const QStringList& fields);
};
