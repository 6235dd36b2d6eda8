// Our own work per key in the chapter text field: formatter, counting and the pattern-region
// update, in a 50,000-character chapter with 20 auto-replace rules and the mark, dialogue and card
// patterns on. Each figure is printed with the chapter size.
#include "app/config/app_settings.h"
#include "app/utils/rich_editor.h"
#include "app/widgets/vn_writer_formatter.h"
#include "app/widgets/writer_text_edit.h"

#include "lumenkit/config/rv_global.h"
#include "tests/support/quiet_writer_env.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QClipboard>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChapterSize = 50000;

// The editor around the field, with 20 auto-replace rules.
struct BenchEnv : QuietWriterEnv {
    BenchEnv()
    {
        // Neither string of a rule occurs in the chapter text or in the typed character: the rules
        // are there to be checked against, not to change the text.
        for (int i = 0; i < 20; ++i)
            rules.append({QStringLiteral("规则%1").arg(i), QStringLiteral("替换%1").arg(i), 1});
    }
};

QString chapterText(int size)
{
    // One paragraph is 36 characters with its line break. 50,000 characters are 1,388 whole
    // paragraphs (49,968) and the first 32 characters of another, so the chapter ends without a
    // line break.
    const QString paragraph = QStringLiteral("\u3000\u3000张三看着远处，说：“今天的风真大啊。”李四没有回答，只是点了点头。\n");
    QString text;
    while (text.size() < size)
        text += paragraph;
    text.truncate(size);
    return text;
}

// Members are built in the order written and destroyed in reverse. The formatter takes the state,
// settings and environment, and the field takes the formatter, so that order has to stay.
struct Fixture {
    WriterTypingState state;
    AppSettings settings;
    BenchEnv env;
    VnWriterFormatter formatter{state, settings, env};
    RichPatternTextController patterns;
    WriterTextEdit edit{formatter};

    Fixture()
    {
        constexpr auto dotAll = QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;
        QTextCharFormat f;
        f.setForeground(Qt::blue);
        // Taken on its own, each pattern matches once per paragraph, the cut-off last one
        // included: 1,389 times in the chapter. The first match runs from 远处 to the 风 inside the
        // quotation, so it overlaps the dialogue match.
        patterns.setPatternStyles({
            {QRegularExpression(QStringLiteral("远处.*?风"), dotAll), f, false, 1, std::nullopt},
            {QRegularExpression(QStringLiteral("“.*?”|\".*?\"|\\[.*?\\]|\\{.*?\\}|【.*?】|「.*?」"), dotAll), f, true,
             std::nullopt, std::nullopt},
            {QRegularExpression(QStringLiteral("张三|老张"), QRegularExpression::MultilineOption), f, true, std::nullopt, 2},
            {QRegularExpression(QStringLiteral("李四"), QRegularExpression::MultilineOption), f, true, std::nullopt, 3},
        });
        // The patterns are attached before the text is set, so the chapter is already in place
        // with them when timing starts.
        edit.setPatternController(&patterns);
        edit.resize(800, 600);
        edit.setChapterText(chapterText(kChapterSize));
        QTextCursor c = edit.textCursor();
        // Position 25,000 is 694 paragraphs and 16 characters into the generated text: between 风
        // and 真, inside a quotation.
        c.setPosition(kChapterSize / 2);
        // textCursor() returns a copy, so the moved cursor takes effect only once it is handed
        // back.
        edit.setTextCursor(c);
    }
};

void sendKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers the press directly and returns after it was handled, so that work falls
    // within the iteration. It also lets the event live on the stack.
    QApplication::sendEvent(w, &press);
}

void BM_TypeOneCharacter(benchmark::State& st)
{
    Fixture fx;
    // The text is not reset between keys, so it grows as the run goes on; the counter gives the
    // starting size.
    for (auto _ : st)
        sendKey(&fx.edit, Qt::Key_unknown, QStringLiteral("字"));
    st.counters["chapter_chars"] = kChapterSize;
}

void BM_Enter(benchmark::State& st)
{
    Fixture fx;
    for (auto _ : st)
        sendKey(&fx.edit, Qt::Key_Return, QStringLiteral("\r"));
    st.counters["chapter_chars"] = kChapterSize;
}

void BM_Paste2000(benchmark::State& st)
{
    Fixture fx;
    QApplication::clipboard()->setText(chapterText(2000));
    for (auto _ : st) {
        st.PauseTiming();
        // Restores the text and the caret with the clock stopped, so every paste meets the same
        // chapter instead of one grown by the pastes before it.
        fx.edit.setChapterText(chapterText(kChapterSize));
        QTextCursor c = fx.edit.textCursor();
        c.setPosition(kChapterSize / 2);
        fx.edit.setTextCursor(c);
        st.ResumeTiming();
        fx.edit.pasteWithHooks();
    }
    st.counters["chapter_chars"] = kChapterSize;
    st.counters["pasted_chars"] = 2000;
}

BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paste2000)->Unit(benchmark::kMicrosecond);

} // namespace
