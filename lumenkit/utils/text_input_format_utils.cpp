/*
 * Decides what a numeric field holds after an edit, given the old and the proposed value. The
 * length formatter accepts the text, drops a leading zero or returns the old text; the limit
 * formatter lets the edit through or replaces it. The ready-made lists name the character filters
 * first, as the length formatter counts characters without checking that they are digits.
 */
#include "lumenkit/utils/text_input_format_utils.h"

#include <cmath>

namespace text_input_format_utils {

RvTextEditingValue collapsedAt(const QString& text, int caret)
{
    return {text, RvTextSelection::collapsed(caret), {}};
}

RvTextEditingValue rejected(const RvTextEditingValue& oldValue)
{
    // The old text comes back with its selection collapsed to the end.
    return collapsedAt(oldValue.text, oldValue.selection.end());
}

std::shared_ptr<FilteringTextInputFormatter> digitsOnly()
{
    return FilteringTextInputFormatter::allow(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace text_input_format_utils

RvTextEditingValue NumLengthInputFormatter::formatEditUpdate(const RvTextEditingValue& oldValue,
                                                             const RvTextEditingValue& newValue) const
{
    using namespace text_input_format_utils;
    const QString& text = newValue.text;
    const int caret = newValue.selection.end();
    QString integerPart = text;
    if (text.contains(QLatin1Char('.'))) {
        if (text.count(QLatin1Char('.')) > 1)
            return rejected(oldValue);
        const int dot = int(text.indexOf(QLatin1Char('.')));
        integerPart = text.left(dot);
        // With the defaults, "1.23456" has 7 - 1 - 1 = 5 decimals and is refused, while "12." has
        // none and passes, so typing can go on.
        if (integerPart.size() > _integerDigits || text.size() - dot - 1 > _decimalPlaces)
            return rejected(oldValue);
    } else if (text.size() > _integerDigits) {
        return rejected(oldValue);
    }
    // "05" with the caret at 2 becomes "5" with the caret at 1; "0.5" keeps its zero. The length
    // was checked before this, so a leading zero counts as a digit.
    if (integerPart.startsWith(QLatin1Char('0')) && integerPart.size() > 1)
        return collapsedAt(text.mid(1), caret - 1);
    return collapsedAt(text, caret);
}

RvTextEditingValue NumberInputLimit::formatEditUpdate(const RvTextEditingValue&,
                                                      const RvTextEditingValue& newValue) const
{
    bool ok = false;
    const double number = newValue.text.toDouble(&ok);
    // Text that is not a number, such as an empty field, passes unchanged, so the field can be
    // cleared.
    if (!ok || number < _max)
        return newValue;
    // A maximum of 99.9 turns "150" into "99". The truncated maximum must fit in qint64.
    const QString limit = QString::number(qint64(std::trunc(_max)));
    return text_input_format_utils::collapsedAt(limit, int(limit.size()));
}

RvTextInputFormatters TextInputFormatUtils::integer()
{
    return {text_input_format_utils::digitsOnly(), std::make_shared<NumLengthInputFormatter>()};
}

RvTextInputFormatters TextInputFormatUtils::decimal()
{
    // The second filter is aimed at dots at the start, as the length formatter accepts ".5" with
    // its empty whole part.
    return {FilteringTextInputFormatter::allow(QRegularExpression(QStringLiteral("[0-9.]"))),
            FilteringTextInputFormatter::deny(QRegularExpression(QStringLiteral("^\\.+"))),
            std::make_shared<NumLengthInputFormatter>()};
}

RvTextInputFormatters TextInputFormatUtils::numbers()
{
    return {text_input_format_utils::digitsOnly()};
}

RvTextInputFormatters TextInputFormatUtils::maxInter(double max)
{
    return {text_input_format_utils::digitsOnly(), std::make_shared<NumberInputLimit>(max)};
}
