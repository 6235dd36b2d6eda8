// The chapter field's document layout: line spacing between the lines of a paragraph and between
// paragraphs, and the title row above the first paragraph, as painting and the caret see them; and
// the blocks' tops in pixels, kept across edits, against the tops summed afresh.
#include "app/widgets/writer_document_layout.h"
#include "support/cursor_in_block.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Field {
    Field()
    {
        layout = new WriterDocumentLayout(edit.document());
        edit.document()->setDocumentLayout(layout);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit.resize(200, 600);
        edit.setPlainText(u"甲\n"_s + QString(60, u'乙') + u"\n丙"_s);
        edit.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    int caretTop(int position)
    {
        QTextCursor c(edit.document());
        c.setPosition(position);
        return edit.cursorRect(c).top();
    }
    QPlainTextEdit edit;
    WriterDocumentLayout* layout;
};

TEST(WriterDocumentLayoutTest, LinesAreSpacedByTheLeadingAndTheFirstParagraphStartsBelowTheTitleRow)
{
    Field plain;
    Field spaced;
    spaced.layout->setLineSpacing(10);
    spaced.layout->setTitleHeight(30);
    QCoreApplication::processEvents();

    const QTextBlock wrapped = spaced.edit.document()->findBlockByNumber(1);
    const int lines = wrapped.layout()->lineCount();
    ASSERT_GT(lines, 1) << "the second paragraph wraps";
    const int line = int(wrapped.layout()->lineAt(0).height());
    EXPECT_EQ(int(spaced.layout->blockBoundingRect(wrapped).height()), lines * (line + 10));

    // The caret: the first paragraph below the title, the last one below every leading above it.
    EXPECT_EQ(spaced.caretTop(0) - plain.caretTop(0), 30);
    const int second = wrapped.position() + 1;
    const int third = spaced.edit.document()->findBlockByNumber(2).position();
    EXPECT_EQ(spaced.caretTop(second) - plain.caretTop(second), 30 + 10);
    EXPECT_EQ(spaced.caretTop(third) - plain.caretTop(third), 30 + 10 * (1 + lines));

    // A click lands on the line drawn there.
    const QRect last = spaced.edit.cursorRect([&] {
        QTextCursor c(spaced.edit.document());
        c.setPosition(third);
        return c;
    }());
    EXPECT_EQ(spaced.edit.cursorForPosition(last.center() + QPoint(2, 0)).blockNumber(), 2);
}

// A long text of paragraphs of mixed lengths (many wrap at 200 pixels), spaced and with a title row.
struct LongField {
    LongField()
    {
        layout = new WriterDocumentLayout(edit.document());
        edit.document()->setDocumentLayout(layout);
        layout->setLineSpacing(7);
        layout->setTitleHeight(40);
        layout->setBottomPadding(90);
        edit.resize(200, 300);
        QString text;
        for (int i = 0; i < 400; ++i)
            text += QString(1 + (i * 37) % 45, QChar(u'字' + i % 7)) + u'\n';
        edit.setPlainText(text);
        edit.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    QTextDocument* document() { return edit.document(); }
    QTextCursor at(int block, int offset = 0) { return cursorInBlock(document(), block, offset); }
    // Asks the top of a block, as the scroll position does after every key; the check after the
    // edits asks it again first, before the questions in order set the last top answered anew.
    void ask(int block)
    {
        asked = block;
        layout->blockTop(document()->findBlockByNumber(block));
    }
    // Asks which block holds the middle of a block, as the search's text in view does.
    void askAt(int block)
    {
        asked = block;
        const QTextBlock b = document()->findBlockByNumber(block);
        layout->blockAt(layout->blockTop(b) + layout->blockBoundingRect(b).height() / 2, nullptr);
        layout->blockAt(layout->blockTop(b) + 1, nullptr);
    }
    // Every block's top as kept, against the heights summed from the first block.
    void expectTopsAsSummedAfresh(const char* what)
    {
        if (asked >= 0) {
            QList<qreal> tops;
            qreal sum = 0;
            for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
                tops.append(sum);
                sum += layout->blockBoundingRect(b).height();
            }
            // The block asked last, then one further on and the block holding a height below it.
            for (int n : {asked, asked + 5}) {
                ASSERT_EQ(layout->blockTop(document()->findBlockByNumber(n)), tops[n]) << what << ", asked " << n;
                qreal top = -1;
                ASSERT_EQ(layout->blockAt(tops[n + 3] + 1, &top).blockNumber(), n + 3) << what;
                ASSERT_EQ(top, tops[n + 3]) << what;
            }
        }
        qreal y = 0;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            ASSERT_EQ(layout->blockTop(b), y) << what << ", block " << b.blockNumber();
            qreal top = -1;
            ASSERT_EQ(layout->blockAt(y + 1, &top).blockNumber(), b.blockNumber()) << what;
            ASSERT_EQ(top, y) << what;
            y += layout->blockBoundingRect(b).height();
        }
    }
    QPlainTextEdit edit;
    WriterDocumentLayout* layout;
    int asked = -1;
};

TEST(WriterDocumentLayoutTest, BlockTopsKeptAcrossEditsEqualTopsSummedAfresh)
{
    // Each sequence runs on tops already known for the whole text (summed once before it), so what
    // is checked is what the edits left of them.
    const struct {
        const char* name;
        std::function<void(LongField&)> edit;
    } sequences[] = {
        {"typing in a paragraph",
         [](LongField& f) {
             QTextCursor c = f.at(200, 3);
             for (int i = 0; i < 30; ++i)
                 c.insertText(u"字"_s);
         }},
        {"typing that wraps a paragraph above the tops asked for",
         [](LongField& f) { f.at(3, 1).insertText(QString(80, u'新')); }},
        {"Enter in a paragraph", [](LongField& f) { f.at(150, 5).insertText(u"\n"_s); }},
        {"Enter at the end of the text",
         [](LongField& f) {
             QTextCursor c(f.document());
             c.movePosition(QTextCursor::End);
             c.insertText(u"尾\n"_s);
         }},
        {"Backspace across paragraphs",
         [](LongField& f) {
             QTextCursor c = f.at(64);
             c.deletePreviousChar();
             QTextCursor span = f.at(120, 2);
             span.setPosition(f.at(127, 1).position(), QTextCursor::KeepAnchor);
             span.removeSelectedText();
         }},
        {"a paste of many lines", [](LongField& f) { f.at(10, 2).insertText(QString(u"贴一行\n"_s).repeated(300)); }},
        {"a replace-all in one edit block",
         [](LongField& f) {
             QTextCursor c(f.document());
             c.beginEditBlock();
             for (int block = 390; block >= 0; block -= 13) {
                 QTextCursor at = f.at(block);
                 at.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                 at.insertText(QString(block % 50, u'换'));
             }
             c.endEditBlock();
         }},
        {"undo of a large paste",
         [](LongField& f) {
             f.at(20, 1).insertText(QString(u"长长的一段贴上来的文字\n"_s).repeated(500));
             f.layout->blockTop(f.document()->lastBlock());
             f.document()->undo();
         }},
        {"edits above and below the blocks asked for",
         [](LongField& f) {
             f.layout->blockTop(f.document()->findBlockByNumber(250));
             f.at(2, 1).insertText(QString(50, u'上'));
             f.at(330, 1).insertText(u"下\n下"_s);
             f.layout->blockTop(f.document()->findBlockByNumber(250));
             f.at(1).deletePreviousChar();
         }},
        {"typing that wraps the last paragraph, the room under the text below it",
         [](LongField& f) {
             QTextCursor c(f.document());
             c.movePosition(QTextCursor::End);
             c.insertText(QString(60, u'末'));
         }},
        {"redo of an undone paste",
         [](LongField& f) {
             f.at(40, 1).insertText(QString(u"再来一段\n"_s).repeated(200));
             f.document()->undo();
             f.layout->blockTop(f.document()->lastBlock());
             f.document()->redo();
         }},
        {"typing that wraps a paragraph above the block asked last",
         [](LongField& f) {
             f.ask(250);
             f.at(230, 1).insertText(QString(80, u'上'));
         }},
        {"typing that wraps the block asked last",
         [](LongField& f) {
             f.ask(250);
             f.at(250, 1).insertText(QString(80, u'中'));
         }},
        {"typing below the block asked last",
         [](LongField& f) {
             f.ask(250);
             f.at(252, 1).insertText(QString(80, u'下'));
         }},
        {"deleting the lines a paragraph above the block asked last wrapped to",
         [](LongField& f) {
             f.at(240, 1).insertText(QString(80, u'删'));
             f.ask(250);
             QTextCursor c = f.at(240, 1);
             c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"Enter above the block asked last",
         [](LongField& f) {
             f.ask(250);
             f.at(245, 1).insertText(u"\n"_s);
         }},
        {"typing above a block found by height",
         [](LongField& f) {
             f.askAt(260);
             f.at(256, 1).insertText(QString(90, u'高'));
         }},
        {"a narrower view after a question",
         [](LongField& f) {
             f.ask(250);
             f.edit.resize(150, 300);
         }},
        {"a narrower view", [](LongField& f) { f.edit.resize(150, 300); }},
        {"a larger font",
         [](LongField& f) {
             QFont font = f.edit.font();
             font.setPixelSize(QFontInfo(font).pixelSize() + 8);
             f.edit.setFont(font);
         }},
        {"other spacing", [](LongField& f) { f.layout->setLineSpacing(3); }},
        {"a taller title row", [](LongField& f) { f.layout->setTitleHeight(75); }},
    };
    for (const auto& sequence : sequences) {
        LongField f;
        f.expectTopsAsSummedAfresh("before");
        sequence.edit(f);
        QCoreApplication::processEvents();
        f.expectTopsAsSummedAfresh(sequence.name);
    }
}

// The block being typed in keeps its glyphs between its layout, the caret's place and its repaint;
// what it draws must stay what a field given the same text and formats afresh draws.
TEST(WriterDocumentLayoutTest, OnlyTheBlockBeingTypedInKeepsItsGlyphsAndItDrawsAsAFreshField)
{
    Field typed;
    typed.edit.setCursorWidth(0);
    QTextDocument* doc = typed.edit.document();
    const auto keeps = [&](int block) { return doc->findBlockByNumber(block).layout()->cacheEnabled(); };
    const auto typeAtEndOf = [&](int block, const QString& text) {
        QTextCursor c(doc->findBlockByNumber(block));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(text);
        QCoreApplication::processEvents();
    };

    typeAtEndOf(1, u"丁"_s);
    EXPECT_TRUE(keeps(1));
    EXPECT_FALSE(keeps(0));
    EXPECT_FALSE(keeps(2));
    typeAtEndOf(2, u"戊"_s);
    EXPECT_TRUE(keeps(2));
    EXPECT_FALSE(keeps(1)) << "the block typed in before lets go";

    // However the blocks were split, joined or pasted over since, one block at most keeps its
    // glyphs: the one typed in last.
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"Enter at the start of the block typed in",
         [&] { QTextCursor(doc->findBlockByNumber(2)).insertText(u"\n"_s); }},
        {"Backspace joining it to the block above",
         [&] { QTextCursor(doc->findBlockByNumber(3)).deletePreviousChar(); }},
        {"a paste of many lines into it",
         [&] { QTextCursor(doc->findBlockByNumber(2)).insertText(QString(u"贴\n"_s).repeated(20)); }},
    };
    for (const auto& e : edits) {
        typeAtEndOf(2, u"庚"_s);
        e.edit();
        QCoreApplication::processEvents();
        typeAtEndOf(0, u"辛"_s);
        int keeping = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            keeping += b.layout()->cacheEnabled() ? 1 : 0;
        EXPECT_EQ(keeping, 1) << e.name;
        EXPECT_TRUE(keeps(0)) << e.name;
    }

    // A paragraph longer than that keeps none: a paragraph of megabytes would keep tens of megabytes.
    QTextCursor(doc->findBlockByNumber(2)).insertText(QString(WriterDocumentLayout::kMostKeptGlyphs, u'长'));
    typeAtEndOf(2, u"壬"_s);
    EXPECT_FALSE(keeps(2));
    typeAtEndOf(1, u"癸"_s);
    EXPECT_TRUE(keeps(1));
    EXPECT_FALSE(keeps(2));

    // Restyled between two keys, as the dialogue highlight restyles the block typed in.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const QList<QTextLayout::FormatRange> formats{{0, 2, bold}};
    typed.layout->setBlockFormats(doc->findBlockByNumber(1), formats);
    typeAtEndOf(1, QString(30, u'己'));
    typed.layout->setBlockFormats(doc->findBlockByNumber(1), formats);
    QCoreApplication::processEvents();

    Field fresh;
    fresh.edit.setCursorWidth(0);
    fresh.edit.setPlainText(doc->toPlainText());
    fresh.layout->setBlockFormats(fresh.edit.document()->findBlockByNumber(1), formats);
    QCoreApplication::processEvents();
    EXPECT_EQ(typed.edit.viewport()->grab().toImage(), fresh.edit.viewport()->grab().toImage());
    const int end = doc->characterCount() - 1;
    EXPECT_EQ(typed.caretTop(end), fresh.caretTop(end));
}

} // namespace
