// The writer's input formatter fed random edits: typing, Enter, pairs, pastes that also replace
// text beyond the selection, deletions, compositions and caret moves. Properties: no crash; the
// result is the new text or a formatting of it (the text after the new caret and the text well
// before the edit are kept); the selection lies inside the result; no count is negative.
#include "app/config/app_settings.h"
#include "app/widgets/vn_writer_formatter.h"
#include "fuzz/fuzz_input.h"
#include "lumenkit/config/rv_global.h"

#include <QTemporaryDir>

namespace {

class CheckingEnv : public WriterFormatterEnv, public DayRecordSink {
public:
    bool split = false;
    QList<AutoReplaceRule> replaceRules() const override { return {{QStringLiteral("。。。"), QStringLiteral("……"), 2}}; }
    bool autoSpitChapter() override { return split; }
    DayRecordSink& dayRecord() override { return *this; }
    void sendCharQty(qint64) override {}
    void addCharCount(qint64 chars, qint64 words, bool) override { FUZZ_CHECK(chars >= 0 && words >= 0, QString::number(chars)); }
    void deleteCharCount(qint64 chars, qint64 words, bool) override { FUZZ_CHECK(chars >= 0 && words >= 0, QString::number(chars)); }
    void readAloud(const QString&) override {}
};

const QString kPieces[] = {
    QStringLiteral("\n"), QStringLiteral("："), QStringLiteral("“"), QStringLiteral("”"), QStringLiteral("（"),
    QStringLiteral("）"), QStringLiteral("，"), QStringLiteral("。"), QStringLiteral("《"), QStringLiteral("》"),
    QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("甲"), QStringLiteral("a"), QStringLiteral("\r\n"),
    QStringLiteral("😀"), QStringLiteral("\u3000"),
};

QString piece(FuzzInput& in)
{
    const int choice = in.below(int(std::size(kPieces)) + 2);
    if (choice < int(std::size(kPieces)))
        return kPieces[choice];
    return choice == int(std::size(kPieces)) ? in.utf16(6) : QString::fromUtf8(in.bytes(12));
}

// Whether `result` is `next` or a formatting of it: text after the new caret kept at the end, and
// the text before the edit kept at the start (up to a few characters that a rule may take back).
bool isFormattingOf(const RvTextEditingValue& result, const RvTextEditingValue& prev, const RvTextEditingValue& next)
{
    if (result.text == next.text)
        return true;
    const int k = std::min(prev.selection.start(), next.selection.baseOffset);
    const int c = next.selection.baseOffset;
    // Enter before a closing mark keeps the old text: only when nothing but that Enter was typed.
    if (result.text == prev.text && prev.selection.isCollapsed()
        && next.text == prev.text.left(k) + QLatin1Char('\n') + prev.text.mid(k))
        return true;
    if (c < 0 || c > next.text.size())
        return false;
    // Windows line ends anywhere in the text may become "\n", once per edit: "\r\r\n" becomes "\r\n"
    // and only the next edit makes it "\n". So both sides are compared fully normalised.
    const auto unix = [](QString text) {
        while (text.contains(QLatin1String("\r\n")))
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text;
    };
    const QString got = unix(result.text);
    QString head = next.text.left(std::max(0, k - 3));
    while (head.endsWith(u'\r'))
        head.chop(1);  // they may be the start of a line end that became "\n"
    return got.endsWith(unix(next.text.mid(c))) && got.startsWith(unix(head));
}

// A value as one readable line: line ends escaped, the selection after the text.
QString shown(const RvTextEditingValue& value)
{
    QString text = value.text;
    text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text + QStringLiteral(" [%1,%2]").arg(value.selection.baseOffset).arg(value.selection.extentOffset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder(scratchTemplate());
    static const bool ready = RvGlobal::init(folder.path()).ok();
    if (!ready)
        fuzzFailure("no preferences");
    FuzzInput in(data, size);
    AppSettings settings;
    const bool stored = settings.setFormatLines(in.below(4) - 1).ok() && settings.setAutoFillDoubleChar(in.flag()).ok()
        && settings.setMaoAutoQuote(in.flag()).ok() && settings.setEnableAutoChapter(in.flag()).ok()
        && settings.setTtsEnable(false).ok();
    if (!stored)
        fuzzFailure("the settings cannot be stored");
    WriterTypingState state;
    CheckingEnv env;
    env.split = in.flag();
    VnWriterFormatter formatter(state, settings, env);

    RvTextEditingValue value = RvTextEditingValue::collapsed({}, 0);
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        const QString& T = value.text;
        const int size = int(T.size());
        RvTextEditingValue next;
        switch (in.below(6)) {
        case 0: {  // a key or a paste over the selection
            const QString typed = piece(in);
            const int s = value.selection.start();
            next = RvTextEditingValue::collapsed(T.left(s) + typed + T.mid(value.selection.end()), s + int(typed.size()));
            break;
        }
        case 1: {  // a change that also replaces text around the caret (a paste, an input method)
            const int from = in.below(size + 1);
            const int to = from + in.below(size - from + 1);
            const QString typed = piece(in);
            const QString after = piece(in);
            next = RvTextEditingValue::collapsed(T.left(from) + typed + after + T.mid(to), from + int(typed.size()));
            break;
        }
        case 2: {  // a deletion
            const int from = in.below(size + 1);
            const int to = from + in.below(size - from + 1);
            next = RvTextEditingValue::collapsed(T.left(from) + T.mid(to), from);
            break;
        }
        case 3: {  // a new selection, in either direction
            value = RvTextEditingValue::selected(T, in.below(size + 1), in.below(size + 1));
            state.isPasting = in.flag();
            state.isCutting = in.flag();
            continue;
        }
        case 4: {  // an open composition
            const int s = value.selection.start();
            const QString typed = piece(in);
            next = RvTextEditingValue::collapsed(T.left(s) + typed + T.mid(value.selection.end()), s + int(typed.size()));
            next.composing = {s, s + int(typed.size())};
            break;
        }
        default: {  // a caret the field gives at any place of its text, or none (-1)
            const int caret = in.below(size + 2) - 1;
            next = RvTextEditingValue::collapsed(T, caret);
            break;
        }
        }
        const RvTextEditingValue prev = state.valueBeforeComposing.value_or(value);
        const RvTextEditingValue result = formatter.formatEditUpdate(value, next);
        if (next.composing.isValid() || !next.selection.isValid()) {
            FUZZ_CHECK(result.text == next.text, result.text);
        } else {
            FUZZ_CHECK(isFormattingOf(result, prev, next),
                       shown(prev) + QStringLiteral(" -> ") + shown(next) + QStringLiteral(" gave ") + shown(result));
            FUZZ_CHECK(result.selection.isValid() && result.selection.end() <= result.text.size(),
                       result.text + u' ' + QString::number(result.selection.baseOffset));
        }
        value = result.selection.isValid() ? result : RvTextEditingValue::collapsed(result.text, 0);
        if (value.composing.isValid() && in.flag())
            value.composing = {};
    }
    return 0;
}
