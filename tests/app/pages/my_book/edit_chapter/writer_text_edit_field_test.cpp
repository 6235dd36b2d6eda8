// The controller over the real chapter field: typing is counted from the changed stretch, an
// input-method composition holds the debounced save and is committed when the editor is left.
#include "edit_chapter_fixture.h"

#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"
#include "app/utils/rich_editor.h"
#include "app/widgets/writer_text_edit.h"

#include <QInputMethodEvent>

namespace {

class WriterTextEditFieldTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        id = addChapter(book, u"第1章"_s, u"正文"_s);
        controller = std::make_unique<EditChapterController>(app, AppDataAccessContext::instance(),
                                                             QVariantMap{{u"chapterId"_s, id}});
        edit = new WriterTextEdit(controller->formatter(), host.get());
        edit->setPatternController(&controller->contentPatterns());
        real = std::make_unique<WriterTextEditField>(edit, &controller->undoHistory());
        controller->attachContentField(real.get());
        controller->closeRoute = [this] { ++routeCloses; };
        controller->start();
        edit->show();
        settle();
        QTextCursor c = edit->textCursor();
        c.setPosition(2);
        edit->setTextCursor(c);
    }
    void TearDown() override
    {
        if (controller)
            controller->dispose();
        controller.reset();
        real.reset();
        EditChapterTest::TearDown();
    }
    void compose(const QString& preedit)
    {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(edit, &event);
    }
    qint64 book = 0;
    qint64 id = 0;
    WriterTextEdit* edit = nullptr;
    std::unique_ptr<WriterTextEditField> real;
};

TEST_F(WriterTextEditFieldTest, TypingIsCountedAndMarksTheChapterDirty)
{
    QTest::keyClicks(edit, u"ab"_s);
    EXPECT_EQ(edit->toPlainText(), u"正文ab"_s);
    EXPECT_EQ(controller->state.contentText().text(), u"正文ab"_s);
    EXPECT_EQ(controller->liveCharCount(), 4);
    EXPECT_TRUE(controller->state.isDirty());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(controller->liveCharCount(), 3);
}

TEST_F(WriterTextEditFieldTest, AComposingFieldHoldsTheDebouncedSaveAndLeavingCommitsIt)
{
    QTest::keyClicks(edit, u"a"_s);
    compose(u"ni"_s);
    ASSERT_TRUE(real->isComposing());
    fire(controller->contentSaveTimer());
    EXPECT_EQ(stored(id).content, u"正文"_s);

    controller->onBackPress();
    EXPECT_FALSE(real->isComposing());
    EXPECT_EQ(stored(id).content, u"正文ani"_s) << "the preedit is kept as typed text";
    EXPECT_EQ(routeCloses, 1);
}

} // namespace
