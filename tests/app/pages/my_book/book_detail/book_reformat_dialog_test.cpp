#include "app/pages/my_book/book_detail/book_reformat_dialog.h"

#include "app/config/app_settings.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "support/overlay_fixture.h"

#include <QCheckBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class BookReformatDialogTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefsFolder.isValid());
        RvGlobal::init(prefsFolder.path());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    QTemporaryDir prefsFolder;
    AppSettings settings;
};

TEST(BookReformatDialogText, BlankLinesRowTextFollowsTheValue)
{
    const std::pair<int, QString> cases[] = {
        {-3, u"段落间不处理空行"_s}, {-1, u"段落间不处理空行"_s}, {0, u"段落间无空行"_s},
        {1, u"段落间空 1 行"_s},     {4, u"段落间空 4 行"_s},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(BookReformatDialog::blankLinesRowText(value), text) << value;
    // The picker's six choices, and the row text after each pick, agree with the opening text.
    for (const auto& [value, label] : BookReformatDialog::blankLineChoices())
        EXPECT_EQ(u"段落间"_s + label, BookReformatDialog::blankLinesRowText(value)) << value;
}

TEST_F(BookReformatDialogTest, RowsStartFromThePreferencesAndChoicesAreNotStored)
{
    ASSERT_TRUE(WriteSpUtil::setFormatIndent(false).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoRemoveSpace(true).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoChEnSpace(false).ok());
    ASSERT_TRUE(settings.setFormatLines(2).ok());

    BookReformatDialog form(settings);
    EXPECT_EQ(form.blankLinesLabel()->text(), u"段落间空 2 行"_s);
    EXPECT_FALSE(form.indentBox()->isChecked());
    EXPECT_TRUE(form.removeSpaceBox()->isChecked());
    EXPECT_FALSE(form.chEnSpaceBox()->isChecked());
    EXPECT_EQ(form.options().emptyLines, 2);

    form.pickBlankLines(0);
    form.indentBox()->setChecked(true);
    EXPECT_EQ(form.blankLinesLabel()->text(), u"段落间不处理空行"_s);
    const WriteFormatUtil::Options chosen = form.options();
    EXPECT_EQ(chosen.emptyLines, -1);
    EXPECT_TRUE(chosen.indent);
    EXPECT_TRUE(chosen.removeSpace);
    EXPECT_FALSE(chosen.chEnSpace);
    EXPECT_FALSE(WriteSpUtil::isFormatIndent()) << "the dialog's switches are not stored";
    EXPECT_EQ(settings.formatLines(), 2);
}

TEST_F(BookReformatDialogTest, ConfirmTypesetsTheBookAndSaysSo)
{
    const qint64 bookId = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, u"卷"_s));
    const qint64 id = ctx.nanoTime();
    must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, u"第1章"_s, u"甲abc\n\n乙"_s));
    ASSERT_TRUE(settings.setFormatLines(0).ok());

    BookReformatDialog::show(bookId, settings);
    RvModalRoute* route = overlay->topRoute();
    ASSERT_NE(route, nullptr);
    auto* dialog = qobject_cast<RvCustomDialog*>(route->content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 500);
    QTest::mouseClick(dialog->rightWell(), Qt::LeftButton, {}, dialog->rightWell()->rect().center());

    EXPECT_EQ(overlay->topRoute(), nullptr);
    EXPECT_EQ(must(WriteChapterDao::getChapterById(id))->content, u"　　甲 abc\n　　乙"_s);
    const auto toast = RvToast::lastToast();
    ASSERT_TRUE(toast && toast->entry());
    EXPECT_EQ(toast->entry()->text(), u"全书排版完成"_s);
}

} // namespace
