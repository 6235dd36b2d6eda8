/*
 * Keeps the option and text forms of one kind and turns their values into a request for names. The
 * constructor creates the rows that suit the kind, options() reads them back, and createNames()
 * passes the result with the loaded rows to NameGenerator. The owner fills `rows` and sets
 * onOptionsChanged after construction; until the rows are there, only a fixed prefix together with
 * a fixed suffix can produce names.
 */
#include "app/pages/com_service/name_helper/random_name_page_state.h"

#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"

using namespace Qt::StringLiterals;

namespace random_name_page_state_detail {

bool takesPrefixAndSuffix(NameType type)
{
    // These are the two-part kinds other than person, which has text rows of its own. Another
    // two-part kind would have to be added here to get them.
    return type == NameType::faction || type == NameType::equipment || type == NameType::weapon || type == NameType::pill;
}

std::shared_ptr<RvFormEntity> textRow(const QString& title, const QString& key)
{
    return std::make_shared<RvFormEntity>(RvFormEntity{
        .title = title,
        .itemType = ItemType::edit,
        .itemId = key,
        .contentKey = key,
        .valueForShow = QString(),
        .valueForSubmit = QString(),
        .hint = u"（选填）"_s,
        .hideDivider = true,
    });
}

} // namespace random_name_page_state_detail

using namespace random_name_page_state_detail;

RandomNamePageState::RandomNamePageState(NameType type) : type(type)
{
    if (type == NameType::person) {
        QList<RadioData> lengths{{u"不限"_s, u"0"_s}};
        // Offers lengths 2 to 7 besides "0", which stands for no limit.
        for (int n = 2; n <= 7; ++n)
            lengths.append({QString::number(n), QString::number(n)});
        // A change of sex does not draw new names by itself; it counts from the next generation.
        // The length starts from the stored choice, or from no limit if none was stored.
        optionForms = {
            radio(u"性别"_s, u"sex"_s, {{u"男"_s, u"1"_s}, {u"女"_s, u"2"_s}}, u"1"_s, false),
            radio(u"国家"_s, u"country"_s, {{u"中国"_s, u"1"_s}, {u"欧美"_s, u"3"_s}, {u"日本"_s, u"2"_s}}, u"1"_s, true),
            radio(u"字数"_s, u"length"_s, lengths, QString::number(RvSpUtil::getInt(kLastNameQty, 0)), true),
        };
        // Replaces the handler that radio() installed, so it must store the length and also ask
        // for new names. It relies on the length row being the last one.
        optionForms.last()->onRadioChanged = [this](RvFormEntity&, const RadioData& chosen) {
            platform::ignoreResult(RvSpUtil::setInt(kLastNameQty, chosen.value.toInt()),
                                   "a length not kept is only asked again next time");
            if (onOptionsChanged)
                onOptionsChanged();
        };
        // Surname and prefix share the key "firstName", given name and suffix share "lastName", so
        // options() reads them alike for both sorts of kind.
        textForms = {textRow(u"姓氏"_s, u"firstName"_s), textRow(u"名字"_s, u"lastName"_s)};
    } else if (takesPrefixAndSuffix(type)) {
        textForms = {textRow(u"前缀"_s, u"firstName"_s), textRow(u"后缀"_s, u"lastName"_s)};
    }
}

std::shared_ptr<RvFormEntity> RandomNamePageState::radio(const QString& title, const QString& key,
                                                         const QList<RadioData>& choices, const QString& initial,
                                                         bool regenerates)
{
    // `choices` must not be empty. The loop then swaps in the label that belongs to the initial
    // value.
    QString shown = choices.first().label;
    for (const RadioData& choice : choices)
        if (choice.value == initial)
            shown = choice.label;
    auto row = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = title,
        .itemType = ItemType::radio,
        .itemId = key,
        .contentKey = key,
        .valueForShow = shown,
        .valueForSubmit = initial,
        .radioData = choices,
    });
    if (regenerates)
        row->onRadioChanged = [this](RvFormEntity&, const RadioData&) {
            // Tested when the option changes, not when the row is made, because the callback is
            // assigned later.
            if (onOptionsChanged)
                onOptionsChanged();
        };
    return row;
}

NameOptions RandomNamePageState::options() const
{
    const RvFormSubmitMap form = RvFormUtil::getFormSubmitJson(optionForms + textForms);
    NameOptions options;
    options.prefix = form.value(u"firstName"_s).toString();
    options.suffix = form.value(u"lastName"_s).toString();
    // Other kinds leave category, condition and lengths unset, so their rows are filtered by kind
    // alone.
    if (type != NameType::person)
        return options;
    const QString country = form.value(u"country"_s).toString();
    // Has to agree with the values given to the country row, where "3" is the western choice and
    // is reached here as the remaining case.
    options.category = country == u"1"_s   ? NameCategory::china
                       : country == u"2"_s ? NameCategory::japan
                                           : NameCategory::western;
    options.condition = form.value(u"sex"_s).toString() == u"1"_s ? NameCondition::male : NameCondition::female;
    const QVariant length = form.value(u"length"_s);
    if (length.isValid() && length.toString() != u"0"_s) {
        bool ok = false;
        const int n = length.toString().toInt(&ok);
        // The length is that of the whole name, surname included: "3" allows only names of three
        // characters.
        options.allowedLengths = QList<int>{ok ? n : 2};
    }
    return options;
}

void RandomNamePageState::createNames(QRandomGenerator& random)
{
    // The forms are read afresh for each generation, and the previous names are replaced, possibly
    // by fewer than the kind's count.
    names = NameGenerator::getRandomItemsByType(NameTypeExtension::info(type).count, rows, type, options(), random);
}
