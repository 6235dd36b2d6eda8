/*
 * Rewrites an edited text value so that unwanted runs disappear or its length stays bounded. The
 * filter collects the runs to drop as ascending, non-overlapping ranges of the incoming text,
 * builds the new text from the gaps between them, and maps the selection and composing offsets
 * through the same ranges. The length limit counts grapheme clusters but cuts at a UTF-16 offset.
 * Formatting changes no member, so one formatter can serve several fields.
 */
#include "lumenkit/widgets/textFiled/rv_text_input_formatter.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace rv_text_input_formatter {

// A half-open range [start, end) in the text before the replacement.
struct Removed {
    int start;
    int end;
};

// Where an offset lands after the runs are replaced.
int moveOffset(int offset, const std::vector<Removed>& runs, int replacementLength)
{
    // A negative offset means no position and must stay as it is.
    if (offset < 0)
        return offset;
    int shift = 0;
    // Needs the runs in ascending order. With "a12b", the run {1, 3} and no replacement, offset 4
    // becomes 2 and offset 2, inside the run, becomes 1; with the replacement "-" they become 3
    // and 2.
    for (const auto& run : runs) {
        if (offset >= run.end)
            shift += (run.end - run.start) - replacementLength;
        else if (offset > run.start)
            return offset - shift - (offset - run.start) + std::min(offset - run.start, replacementLength);
        else
            break;
    }
    return offset - shift;
}

} // namespace rv_text_input_formatter

RvTextEditingValue rvApplyFormatters(const RvTextInputFormatters& formatters, const RvTextEditingValue& oldValue,
                                     RvTextEditingValue newValue)
{
    // Each formatter gets the same oldValue but the newValue left by the one before, so order
    // matters: a length limit placed after a filter counts what the filter kept.
    for (const auto& formatter : formatters)
        newValue = formatter->formatEditUpdate(oldValue, newValue);
    return newValue;
}

FilteringTextInputFormatter::FilteringTextInputFormatter(QRegularExpression pattern, bool allow, QString replacement)
    : _pattern(std::move(pattern)), _allow(allow), _replacement(std::move(replacement))
{
}

std::shared_ptr<FilteringTextInputFormatter> FilteringTextInputFormatter::allow(const QRegularExpression& pattern,
                                                                                const QString& replacement)
{
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<FilteringTextInputFormatter>(new FilteringTextInputFormatter(pattern, true, replacement));
}

std::shared_ptr<FilteringTextInputFormatter> FilteringTextInputFormatter::deny(const QRegularExpression& pattern,
                                                                               const QString& replacement)
{
    return std::shared_ptr<FilteringTextInputFormatter>(new FilteringTextInputFormatter(pattern, false, replacement));
}

std::shared_ptr<FilteringTextInputFormatter> FilteringTextInputFormatter::singleLine()
{
    static const auto formatter = deny(QRegularExpression(QStringLiteral("\n")));
    return formatter;
}

RvTextEditingValue FilteringTextInputFormatter::formatEditUpdate(const RvTextEditingValue&,
                                                                 const RvTextEditingValue& newValue) const
{
    using namespace rv_text_input_formatter;
    const QString& text = newValue.text;
    std::vector<Removed> runs;
    int cursor = 0;
    auto matches = _pattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // An empty match would split one run in two under allow, or insert a stray replacement
        // under deny.
        if (match.capturedLength() == 0)
            continue;
        if (_allow) {
            if (match.capturedStart() > cursor)
                runs.push_back({cursor, int(match.capturedStart())});
        } else {
            runs.push_back({int(match.capturedStart()), int(match.capturedEnd())});
        }
        cursor = int(match.capturedEnd());
    }
    // The tail after the last match. With no match at all, allow turns the whole text into one
    // run.
    if (_allow && cursor < text.size())
        runs.push_back({cursor, int(text.size())});
    if (runs.empty())
        return newValue;

    RvTextEditingValue result;
    int from = 0;
    for (const auto& run : runs) {
        result.text += text.mid(from, run.start - from) + _replacement;
        from = run.end;
    }
    result.text += text.mid(from);
    const int r = int(_replacement.size());
    result.selection = {moveOffset(newValue.selection.baseOffset, runs, r),
                        moveOffset(newValue.selection.extentOffset, runs, r)};
    result.composing = {moveOffset(newValue.composing.start, runs, r), moveOffset(newValue.composing.end, runs, r)};
    // All of the composing text was removed, or there was none.
    if (result.composing.start == result.composing.end)
        result.composing = {};
    return result;
}

int LengthLimitingTextInputFormatter::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

RvTextEditingValue LengthLimitingTextInputFormatter::formatEditUpdate(const RvTextEditingValue& oldValue,
                                                                      const RvTextEditingValue& newValue) const
{
    if (_maxLength < 0 || characterCount(newValue.text) <= _maxLength)
        return newValue;
    if (newValue.composing.start >= 0 && newValue.composing.end > newValue.composing.start)
        return newValue; // an input method is still composing
    // Typing X into a full "abc" (limit 3) after the a gives "aXbc"; cutting that would lose the
    // c, so the old value comes back. With a selection being replaced, the edit is cut instead.
    if (characterCount(oldValue.text) == _maxLength && oldValue.selection.isValid() && oldValue.selection.isCollapsed())
        return oldValue;
    // Cut to the first maxLength characters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, newValue.text);
    int cut = 0;
    // The text has more than _maxLength clusters here, so the finder cannot run out and return -1.
    for (int i = 0; i < _maxLength; ++i)
        cut = int(finder.toNextBoundary());
    RvTextEditingValue result;
    result.text = newValue.text.left(cut);
    result.selection = {std::min(newValue.selection.baseOffset, cut), std::min(newValue.selection.extentOffset, cut)};
    return result;
}
