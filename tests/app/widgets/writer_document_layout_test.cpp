// The chapter field's document layout: line spacing between the lines of a paragraph and between
// paragraphs, and the title row above the first paragraph, as painting and the caret see them.
#include "app/widgets/writer_document_layout.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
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

} // namespace
