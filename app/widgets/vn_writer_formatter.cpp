#include "app/widgets/vn_writer_formatter.h"

#include "app/config/app_settings.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_format_util.h"
#include "app/utils/write_sp_util.h"

namespace vn_writer_formatter {

constexpr int kReadAloudMaxLength = 20;  // typed pieces shorter than this are read aloud
constexpr qint64 kRoomMaxChars = 100;    // typed pieces below this many characters reach the room

const QString kIdeographicIndent = QStringLiteral("\u3000\u3000");

} // namespace vn_writer_formatter

using namespace vn_writer_formatter;

RvTextEditingValue VnWriterFormatter::finish(RvTextEditingValue value) const
{
    _state.isPasting = false;
    _state.isCutting = false;
    _state.valueBeforeComposing.reset();
    return value;
}

RvTextEditingValue VnWriterFormatter::formatEditUpdate(const RvTextEditingValue& oldValue,
                                                 const RvTextEditingValue& newValue) const
{
    // 1. An open composition passes untouched and is counted once, when it ends.
    if (newValue.composing.isValid()) {
        if (!_state.valueBeforeComposing)
            _state.valueBeforeComposing = oldValue;
        return newValue;
    }
    // 2. After a composition the committed text is compared with the value before it began.
    const RvTextEditingValue prev = _state.valueBeforeComposing.value_or(oldValue);
    const QString& P = prev.text;
    const QString& T = newValue.text;

    // 3. Deletions. A selection replaced by shorter typed text is no deletion: it is typing
    // over a selection, and the typing rules below apply to it as to any key.
    const bool typedOverSelection = !prev.selection.isCollapsed() && newValue.selection.isValid()
        && newValue.selection.start() > prev.selection.start();
    if (T.size() < P.size() && !typedOverSelection) {
        if (prev.selection.isCollapsed()) {
            const int from = std::clamp(newValue.selection.start(), 0, int(P.size()));
            countDelete(P.mid(from, P.size() - T.size()));
        } else {
            countDelete(prev.selectedText(), true);
        }
        return finish(newValue);
    }

    // 4. An invalid selection passes uncounted.
    if (!newValue.selection.isValid() || !prev.selection.isValid())
        return finish(newValue);

    // A key typed over a selection replaces it: the selected text is removed, whichever
    // direction it was made in.
    const int k = prev.selection.start();
    const int kEnd = prev.selection.end();
    const int c = newValue.selection.baseOffset;
    if (c < k)
        return finish(newValue);
    if (!prev.selection.isCollapsed())
        countDelete(prev.selectedText());

    // 5. Auto-replace rules.
    if (auto replaced = autoReplace(newValue))
        return finish(*replaced);

    // 6. The inserted text.
    const QString S = T.mid(k, c - k);
    if (S.isEmpty())
        return finish(newValue);
    // The rules below rebuild the text around the inserted piece. Both sides come from the new
    // text: for a plain key they equal prev's, and when the same change also altered the text
    // beyond the caret (a paste that replaced more than the selection, an input method) that
    // text is kept instead of being lost.
    const QString left = T.left(k);
    const QString right = T.mid(c);
    const bool onlyInserted = T.size() == P.size() - (kEnd - k) + S.size()
        && QStringView(T).left(k) == QStringView(P).left(k) && QStringView(T).mid(c) == QStringView(P).mid(kEnd);

    // 7. Enter.
    if (S == QLatin1String("\n"))
        return finish(enter(prev, left, right, k, onlyInserted));

    // 8. Quotes after a full-width colon.
    if (_settings.maoAutoQuote() && S == QStringLiteral("：")) {
        const QString marks = QStringLiteral("：“”");
        countAdd(marks);
        return finish(RvTextEditingValue::collapsed(left + marks + right, k + 2));
    }

    // 9. Paired punctuation.
    if (_settings.autoFillDoubleChar() && S.size() == 1) {
        QString pair;
        if (WriteFormatUtil::isPairCharLeft(S))
            pair = S + WriteFormatUtil::getPairCharRightOfLeft(S);
        else if (WriteFormatUtil::isPairCharRightSingleKey(S))
            pair = WriteFormatUtil::getPairCharLeftOfRight(S) + S;
        if (!pair.isEmpty()) {
            countAdd(pair);
            return finish(RvTextEditingValue::collapsed(left + pair + right, k + 1));
        }
    } else if (T.contains(QLatin1String("\r\n"))) {
        // 10. Windows line ends become "\n"; the caret stays right after the inserted text.
        countAdd(S);
        const int before = int(T.left(c).count(QLatin1String("\r\n")));
        QString normalised = T;
        normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return finish(RvTextEditingValue::collapsed(normalised, c - before));
    }

    // 11. Plain typing.
    countAdd(S);
    if (_settings.ttsEnable() && S.size() < kReadAloudMaxLength)
        env()->readAloud(S);
    return finish(newValue);
}

std::optional<RvTextEditingValue> VnWriterFormatter::autoReplace(const RvTextEditingValue& newValue) const
{
    const QString& T = newValue.text;
    const int c = newValue.selection.baseOffset;
    const QList<AutoReplaceRule> rules = env()->replaceRules();
    for (const AutoReplaceRule& rule : rules) {
        const QString& a = rule.contentA;
        if (a.isEmpty() || a == rule.contentB || c < a.size())
            continue;
        if (QStringView(T).mid(c - a.size(), a.size()) != a)
            continue;
        const int start = c - int(a.size());
        const int caret = std::clamp(start + rule.cursorIndex, start, start + int(rule.contentB.size()));
        RvTextEditingValue result =
            RvTextEditingValue::collapsed(T.left(start) + rule.contentB + T.mid(c), caret);
        countDelete(a.left(a.size() - 1));
        countAdd(rule.contentB);
        return result;
    }
    return std::nullopt;
}

RvTextEditingValue VnWriterFormatter::enter(const RvTextEditingValue& prev, const QString& left,
                                      const QString& right, int k, bool onlyInserted) const
{
    // Step over a closing mark instead of breaking the line before it. Only for a bare Enter:
    // prev then holds the mark right after its caret, and nothing else of the change is dropped.
    if (onlyInserted && prev.selection.isCollapsed() && !right.isEmpty()
        && WriteFormatUtil::isPairCharRight(right.left(1)))
        return RvTextEditingValue::collapsed(prev.text, prev.selection.baseOffset + 1);

    QString block = QStringLiteral("\n");
    for (int i = 0; i < _settings.formatLines(); ++i)
        block += QLatin1Char('\n');
    if (WriteSpUtil::isFormatIndent())
        block += kIdeographicIndent;

    QString l = left;
    QString fullStop;
    if (k > 0 && WriteSpUtil::isAutoJuHaoEnable()) {
        const QString ch = left.right(1);
        if (ch == QStringLiteral("，")) {
            l.chop(1);
            fullStop = QStringLiteral("。");
            --k;
        }
        if (WriteFormatUtil::needAddJuHao(ch))
            fullStop = QStringLiteral("。");
    }

    if (_settings.enableAutoChapter() && env()->autoSpitChapter()) {
        countAdd(fullStop);
        return RvTextEditingValue::collapsed(l + fullStop + right, k + int(fullStop.size()));
    }
    block = fullStop + block;
    return RvTextEditingValue::collapsed(l + block + right, k + int(block.size()));
}

void VnWriterFormatter::countAdd(const QString& text) const
{
    if (text.isEmpty())
        return;
    const qint64 chars = WriteTextCountUtil::charCount(text);
    const qint64 words = WriteTextCountUtil::textCount(text);
    if (!_state.isPasting && chars < kRoomMaxChars)
        env()->sendCharQty(chars);
    if (_state.isPasting && _state.copyCountEnable != true)
        return;
    if (_state.isEditingGang) {
        env()->dayRecord().addCharCount(chars, words, true);
        return;
    }
    _state.curTimeCharQty.set(_state.curTimeCharQty() + chars);
    _state.curTimeTextQty.set(_state.curTimeTextQty() + words);
    env()->dayRecord().addCharCount(chars, words, false);
}

void VnWriterFormatter::countDelete(const QString& text, bool isSelectionDelete) const
{
    if (text.isEmpty())
        return;
    const bool deleteCountEnable = WriteSpUtil::getDeleteCountEnable();
    const qint64 chars = WriteTextCountUtil::charCount(text);
    const qint64 words = WriteTextCountUtil::textCount(text);
    if (!_state.isCutting && !isSelectionDelete)
        env()->sendCharQty(-chars);
    if (_state.isCutting && _state.copyCountEnable != true)
        return;
    if (_state.isEditingGang) {
        env()->dayRecord().deleteCharCount(chars, words, true);
        return;
    }
    if (deleteCountEnable)
        env()->dayRecord().deleteCharCount(chars, words, false);
    _state.curTimeCharQty.set(_state.curTimeCharQty() - chars);
    _state.curTimeTextQty.set(_state.curTimeTextQty() - words);
}

void VnWriterFormatter::countDeletion(const QString& removed, bool isSelectionDelete) const
{
    countDelete(removed, isSelectionDelete);
    finish({});
}

int VnWriterFormatter::lookBehind() const
{
    int longest = 0;
    for (const AutoReplaceRule& rule : env()->replaceRules())
        longest = std::max(longest, int(rule.contentA.size()));
    return longest;
}

void VnWriterFormatter::countChange(const QString& removed, const QString& added) const
{
    countDelete(removed);
    countAdd(added);
    finish({});
}
