// The highlight of the chapter field as edits leave it: after each sequence of edits through a
// shown field (the writer layout, quoted dialogue and a card name highlighted), the formats of every
// block, the drawn regions, the blocks' tops and what the view shows equal those of a field that
// loads the same text afresh; and loading a long text holds no more than a bare edit does.
#include "app/widgets/pattern_highlighter.h"

#include "app/config/app_settings.h"
#include "app/utils/rich_editor.h"
#include "app/widgets/vn_writer_formatter.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/config/rv_global.h"
#include "support/cursor_in_block.h"
#include "support/quiet_writer_env.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QList<PatternStyle> rules()
{
    QTextCharFormat talk;
    talk.setForeground(QColor(0xFF2266CC));
    QTextCharFormat card;
    card.setForeground(QColor(0xFF22AA44));
    // The editor's dialogue rule: the shortest text, line breaks included, between the marks.
    return {{QRegularExpression(u"“[\\s\\S]*?”|\"[\\s\\S]*?\"|\\[[\\s\\S]*?\\]|\\{[\\s\\S]*?\\}|【[\\s\\S]*?】|「[\\s\\S]*?」"_s,
                                QRegularExpression::MultilineOption),
             talk, true, std::nullopt, std::nullopt},
            {QRegularExpression(u"林夕"_s, QRegularExpression::MultilineOption), card, true, std::nullopt, 3}};
}

// A field as the editor puts it together, in a window of its own at a fixed place and size.
struct Field {
    explicit Field(const QString& text)
    {
        patterns.setPatternStyles(rules());
        auto* layout = new WriterDocumentLayout(edit.document());
        edit.document()->setDocumentLayout(layout);
        layout->setLineSpacing(6);
        layout->setTitleHeight(20);
        this->layout = layout;
        edit.setPatternController(&patterns);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // No caret: both views draw the same pixels.
        edit.setFocusPolicy(Qt::NoFocus);
        edit.setCursorWidth(0);
        edit.setGeometry(0, 0, 260, 420);
        edit.setChapterText(text);
        edit.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    QTextDocument* document() { return edit.document(); }
    QTextCursor at(int block, int offset = 0) { return cursorInBlock(document(), block, offset); }
    // Keys typed at the cursor as the author types them.
    void type(const QTextCursor& where, const QString& keys)
    {
        edit.setTextCursor(where);
        for (QChar ch : keys) {
            const Qt::Key key = ch == u'\n' ? Qt::Key_Return : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, &edit, key, ch == u'\n' ? QString() : QString(ch), Qt::NoModifier);
        }
    }
    void backspace(const QTextCursor& where, int times = 1)
    {
        edit.setTextCursor(where);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&edit, Qt::Key_Backspace);
    }
    // What the window shows now, as last painted.
    QImage shown()
    {
        QCoreApplication::processEvents();
        return edit.screen()->grabWindow(edit.winId()).toImage();
    }

    QTemporaryDir folder;
    WriterTypingState state;
    AppSettings settings;
    QuietWriterEnv env;
    VnWriterFormatter formatter{state, settings, env};
    RichPatternTextController patterns;
    WriterTextEdit edit{formatter};
    WriterDocumentLayout* layout = nullptr;
};

QString chapter()
{
    QString text;
    for (int i = 0; i < 120; ++i) {
        if (i % 3 == 0)
            text += u"林夕说：“今晚的月亮很圆，"_s + QString(i % 17, u'风') + u"你看见了吗？”"_s;
        else if (i % 3 == 1)
            text += QString(5 + i % 40, u'夜') + u"【旁注"_s + QString(i % 5, u'字') + u"】"_s;
        else
            text += u"城外的风吹过旧城墙。"_s + QString(i % 23, u'远');
        text += u'\n';
    }
    return text;
}

struct Drawn {
    int block;
    int start;
    int length;
    QColor colour;
    bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d)
{
    return out << "block " << d.block << " [" << d.start << ", +" << d.length << ") "
               << d.colour.name().toStdString();
}

std::vector<Drawn> drawn(QTextDocument* document)
{
    std::vector<Drawn> out;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            out.push_back({b.blockNumber(), f.start, f.length, f.format.foreground().color()});
    return out;
}

std::vector<std::pair<int, int>> regionSpans(const RichPatternTextController& patterns)
{
    std::vector<std::pair<int, int>> out;
    for (const SpanRegion& r : patterns.mergedRegions())
        out.emplace_back(r.start, r.end);
    return out;
}

TEST(PatternHighlighterTest, DialogueHighlightAfterAnEditEqualsAFreshOne)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    const struct {
        const char* name;
        std::function<void(Field&)> edit;
    } sequences[] = {
        {"typing inside a dialogue until its line wraps", [](Field& f) { f.type(f.at(30, 8), QString(40, u'说')); }},
        {"typing a closing mark into a dialogue", [](Field& f) { f.type(f.at(33, 7), u"好”"_s); }},
        {"Enter inside a dialogue", [](Field& f) { f.type(f.at(36, 9), u"\n"_s); }},
        {"Backspace across paragraphs", [](Field& f) { f.backspace(f.at(31), 3); }},
        {"a quote opened on one line and closed lines later",
         [](Field& f) {
             f.type(f.at(32, 2), u"“"_s);
             f.type(f.at(35, 4), u"”"_s);
         }},
        {"an opening mark typed before a dialogue, then removed",
         [](Field& f) {
             f.type(f.at(29, 1), u"“"_s);
             f.backspace(f.at(29, 2));
         }},
        {"a paste of many lines",
         [](Field& f) {
             QApplication::clipboard()->setText(u"“贴上的话\n"_s.repeated(40) + u"林夕”"_s);
             f.edit.setTextCursor(f.at(30, 3));
             f.edit.pasteWithHooks();
         }},
        {"a replace-all",
         [](Field& f) {
             TextReplacements all;
             const QString text = f.edit.plainText();
             for (qsizetype i = text.indexOf(u"月亮"_s); i >= 0; i = text.indexOf(u"月亮"_s, i + 2))
                 all.append({int(i), int(i) + 2, u"“星”"_s});
             f.edit.replaceStretches(all);
         }},
        {"undo of a large paste",
         [](Field& f) {
             QApplication::clipboard()->setText(u"长长的一段“贴上来的”文字\n"_s.repeated(200));
             f.edit.setTextCursor(f.at(40, 2));
             f.edit.pasteWithHooks();
             QCoreApplication::processEvents();
             f.document()->undo();
         }},
        {"edits above and below the view",
         [](Field& f) {
             f.edit.verticalScrollBar()->setValue(f.edit.verticalScrollBar()->maximum() / 2);
             QCoreApplication::processEvents();
             f.type(f.at(3, 5), QString(30, u'上') + u"“"_s);
             f.type(f.at(110, 4), u"林夕”"_s + QString(30, u'下'));
             f.type(f.at(0, 0), u"\n"_s);
         }},
    };
    for (const auto& sequence : sequences) {
        Field edited(chapter());
        // The tops of the whole text are known before the edits, as the page's scrolling asks.
        edited.layout->blockTop(edited.document()->lastBlock());
        sequence.edit(edited);
        QCoreApplication::processEvents();
        Field fresh(edited.edit.plainText());
        // Laid out as a whole, so that the scroll bar counts the same lines in both.
        fresh.layout->blockTop(fresh.document()->lastBlock());
        QCoreApplication::processEvents();
        fresh.edit.verticalScrollBar()->setValue(edited.edit.verticalScrollBar()->value());
        ASSERT_EQ(fresh.edit.cursorForPosition({1, 1}).blockNumber(), edited.edit.cursorForPosition({1, 1}).blockNumber())
            << sequence.name;

        EXPECT_EQ(drawn(edited.document()), drawn(fresh.document())) << sequence.name;
        EXPECT_EQ(regionSpans(edited.patterns), regionSpans(fresh.patterns)) << sequence.name;
        for (QTextBlock b = edited.document()->begin(), c = fresh.document()->begin(); b.isValid() && c.isValid();
             b = b.next(), c = c.next())
            ASSERT_EQ(edited.layout->blockTop(b), fresh.layout->blockTop(c))
                << sequence.name << ", block " << b.blockNumber();
        EXPECT_TRUE(edited.shown() == fresh.shown()) << sequence.name << ": the view shows what a fresh one does";
    }
    RvGlobal::reset();
}

#if defined(__SANITIZE_ADDRESS__)
#define HELD_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HELD_BY_SANITIZER 1
#endif
#endif

#if defined(HELD_BY_SANITIZER)
// The address sanitizer's allocator replaces the C library's, which then holds nothing.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the allocator holds, in its heap and in blocks mapped apart.
qint64 bytesHeld()
{
#if defined(HELD_BY_SANITIZER)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// Bytes held more after `load` ran, and the events after it.
qint64 bytesHeldAfter(const std::function<void()>& load)
{
    QCoreApplication::processEvents();
    const qint64 before = bytesHeld();
    load();
    QCoreApplication::processEvents();
    return bytesHeld() - before;
}

TEST(PatternHighlighterTest, ParagraphsWithNothingToDrawGetNoLayoutOfTheirOwnOnLoading)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    // Tens of thousands of paragraphs, one dialogue near the end. Each paragraph given a layout of
    // its own held a few hundred bytes more than the text itself: megabytes for a long chapter.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += u"城外的风吹过旧城墙。\n"_s;
    text += u"林夕说：“回来了。”"_s;
    // Both shown before the text comes, with the scroll bar the chapter field always has, as the
    // editor page loads a chapter.
    QPlainTextEdit plain;
    plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plain.setGeometry(0, 0, 260, 420);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    const qint64 bare = bytesHeldAfter([&] { plain.setPlainText(text); });
    Field field{QString()};
    field.edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QCoreApplication::processEvents();
    const qint64 styled = bytesHeldAfter([&] { field.edit.setChapterText(text); });
    // Asked of the last paragraph alone: asking every one would give each a layout.
    EXPECT_EQ(field.document()->lastBlock().layout()->formats().size(), 2) << "the card name and the dialogue";
    EXPECT_LE(styled, bare * 13 / 10) << "the field holds " << styled << " bytes, a bare edit " << bare;
    RvGlobal::reset();
}

} // namespace
