/*
 * Holds the table of name kinds and translates the codes of the data file into enums.
 * CsvItem::fromList uses the three fromCode functions to turn a raw row into typed fields, while
 * the tabs and the generator look up labels, counts and the two-part flag through all() and
 * info(). Codes that are not recognised become empty optionals rather than errors.
 */
#include "app/pages/com_service/name_helper/name_kinds.h"

using namespace Qt::StringLiterals;

namespace NameTypeExtension {

const QList<NameTypeInfo>& all()
{
    // The order must follow the NameType enum, because info() uses the enum value as an index; it
    // also decides the order of the tabs.
    static const QList<NameTypeInfo> kinds = {
        {NameType::person, u"person"_s, u"人名"_s, true, 30},
        {NameType::eastPlace, u"eastPlace"_s, u"东方地名"_s, false, 54},
        {NameType::westPlace, u"westPlace"_s, u"西方地名"_s, false, 54},
        {NameType::wuxia, u"wuxia"_s, u"武侠功法"_s, false, 54},
        {NameType::xiuxian, u"xiuxian"_s, u"修仙功法"_s, false, 54},
        {NameType::xuanhuan, u"xuanhuan"_s, u"玄幻功法"_s, false, 54},
        {NameType::equipment, u"equipment"_s, u"穿戴装备"_s, true, 48},
        {NameType::weapon, u"weapon"_s, u"武器装备"_s, true, 48},
        {NameType::faction, u"faction"_s, u"门派"_s, true, 48},
        {NameType::pill, u"pill"_s, u"丹药"_s, true, 48},
        {NameType::animal, u"animal"_s, u"神兽"_s, false, 54},
        {NameType::plant, u"plant"_s, u"花草"_s, false, 54},
    };
    return kinds;
}

const NameTypeInfo& info(NameType type)
{
    // NameType::wuxia has the value 3, so this returns the fourth entry of the table.
    return all()[int(type)];
}

std::optional<NameType> fromCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    // The comparison is case-sensitive, so "Person" matches no kind.
    for (const NameTypeInfo& kind : all())
        if (kind.code == trimmed)
            return kind.type;
    return std::nullopt;
}

QString toString(NameType type)
{
    return u"NameType."_s + info(type).code;
}

} // namespace NameTypeExtension

namespace name_kinds_detail {

std::optional<int> codeNumber(const QString& code)
{
    // `ok` separates a real zero from text that is no number, since toInt returns 0 for both.
    bool ok = false;
    const int number = code.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace name_kinds_detail

using name_kinds_detail::codeNumber;

namespace NameCategoryExtension {

std::optional<NameCategory> fromCode(const QString& code)
{
    // 0 is not a code, so unreadable text takes the same default branch as an unknown number.
    switch (codeNumber(code).value_or(0)) {
    case 1:
        return NameCategory::china;
    case 2:
        return NameCategory::japan;
    case 3:
        return NameCategory::western;
    default:
        return std::nullopt;
    }
}

QString toString(NameCategory category)
{
    // Indexed by the enum value, so the names must stay in the order of NameCategory.
    static const QStringList names = {u"china"_s, u"japan"_s, u"western"_s};
    return u"NameCategory."_s + names[int(category)];
}

} // namespace NameCategoryExtension

namespace NameConditionExtension {

std::optional<NameCondition> fromCode(const QString& code)
{
    switch (codeNumber(code).value_or(0)) {
    case 1:
        return NameCondition::male;
    case 2:
        return NameCondition::female;
    default:
        return std::nullopt;
    }
}

QString toString(NameCondition condition)
{
    return condition == NameCondition::male ? u"NameCondition.male"_s : u"NameCondition.female"_s;
}

} // namespace NameConditionExtension

std::optional<CsvItem> CsvItem::fromList(const QStringList& fields)
{
    if (fields.size() < 5)
        return std::nullopt;
    QString value = fields[4];
    // Line breaks inside the value are removed, not replaced by spaces, so the text on either side
    // is joined.
    value.remove(u'\n').remove(u'\r');
    // The file has the category before the part, the struct the part before the category, hence
    // the index order 0, 2, 1, 3. An unknown kind still yields a row, but its empty type matches
    // no request.
    return CsvItem{NameTypeExtension::fromCode(fields[0]), fields[2].trimmed(),
                   NameCategoryExtension::fromCode(fields[1]), NameConditionExtension::fromCode(fields[3]),
                   value.trimmed()};
}
