// A timeline's CSV export: the bytes of the file, the proposed name, formula-like cells, a
// cancelled dialog and a write that fails, read back through the CSV reader.
#include "app/pages/my_book/book_detail/timeline_util.h"
#include "timeline_test_support.h"

#include "platform/text/csv.h"
#include "support/fake_desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace {

// Exports go into the test's own folder, with a fake desktop in place of the real file dialogs.
// Some tests call exportToCsv() directly with a path; others run exportCsv(), which asks for a
// path, writes and reports by toast, so they queue the dialog's answer beforehand and look at the
// recorded requests and the file afterwards.
class TimelineCsvTest : public TimelineStoreTest {
protected:
    void SetUp() override
    {
        TimelineStoreTest::SetUp();
        desktop.install();
        // The links go to an object without such a method: nothing is opened for real.
        QDesktopServices::setUrlHandler(u"file"_s, &sink, "deleteLater");
    }
    void TearDown() override
    {
        // URL handlers are registered for the whole process, so this one is taken off while its
        // receiver still exists and does not reach into other tests.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        TimelineStoreTest::TearDown();
    }
    // A file that can't be opened and an empty one both read as empty bytes, so a result that is
    // not empty proves that the file exists and has content.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Two events created at 2024-03-05 14:07 local time.
    QList<TimeLineEventBox> example()
    {
        // Built from local time, because the export prints local time. The file shows minutes
        // only: 14:07:09 becomes 14:07, and the second event, 60'000 ms later, 14:08.
        const qint64 at = FakeDataAccessContext::localMillis(QDate(2024, 3, 5), QTime(14, 7, 9));
        return {
            TimeLineEventBox{.id = 1, .events = u"出发"_s, .showTime = u"春天"_s, .address = u"长安"_s,
                             .remark = u"带上\"剑\", 和马\n还有书"_s, .isRight = 1, .createTime = at},
            TimeLineEventBox{.id = 2, .events = u"归来"_s, .isRight = 0, .createTime = at + 60'000},
        };
    }

    fakes::FakeDesktop desktop;
    QObject sink;
};

TEST_F(TimelineCsvTest, TheFileHoldsTheHeaderAndOneRowPerEventInUtf8WithoutBom)
{
    const QString path = dir.filePath(u"主线.csv"_s);
    must(timeline_util::exportToCsv(example(), path));
    // The remark holds quotes, a comma and a line break, so its cell is quoted and its inner
    // quotes doubled. Rows are separated by \r\n while the break inside the cell stays \n, and the
    // last row has no line end. Fields without a value give empty cells.
    const QByteArray expected = QStringLiteral(
        "标题,内容,时间,地址,是否右侧,创建时间\r\n"
        "出发,\"带上\"\"剑\"\", 和马\n还有书\",春天,长安,是,2024/03/05 14:07\r\n"
        "归来,,,,否,2024/03/05 14:08").toUtf8();
    EXPECT_EQ(read(path), expected);
    const auto rows = platform::text::Csv::parse(QString::fromUtf8(read(path)));
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows.value()[1][1], u"带上\"剑\", 和马\n还有书"_s);
}

TEST_F(TimelineCsvTest, CellsThatASpreadsheetWouldRunAsFormulasAreWrittenAsText)
{
    struct Case {
        QString title, cell;
    };
    // A leading =, +, - or @ gets an apostrophe in front. The sign inside a=b is harmless and
    // stays as it is, and a title that already begins with an apostrophe does not get a second
    // one.
    const QList<Case> cases{{u"=SUM(A1)"_s, u"'=SUM(A1)"_s}, {u"+1"_s, u"'+1"_s}, {u"-2"_s, u"'-2"_s},
                            {u"@cmd"_s, u"'@cmd"_s},          {u"a=b"_s, u"a=b"_s},  {u"'引"_s, u"'引"_s}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(u"f.csv"_s);
        must(timeline_util::exportToCsv({TimeLineEventBox{.events = c.title}}, path));
        const auto rows = platform::text::Csv::parse(QString::fromUtf8(read(path)));
        ASSERT_TRUE(rows.ok());
        EXPECT_EQ(rows.value()[1][0], c.cell) << c.title.toStdString();
    }
}

TEST_F(TimelineCsvTest, TheProposedNameCarriesTheLocalTimeToTheSecond)
{
    EXPECT_EQ(timeline_util::csvFileName(u"主线"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              u"主线_2024年03月05日14时07分09秒.csv"_s);
}

TEST_F(TimelineCsvTest, TheFlowAsksForAPathWritesTheFileAndOpensIt)
{
    // The flow takes the current time itself for the proposed name, so the clock is fixed first.
    ctx.setLocal(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString path = dir.filePath(u"out.csv"_s);
    desktop.fileDialogs->answers = {path};
    timeline_util::exportCsv(u"主线"_s, example(), nullptr);
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出时间轴"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"主线_2024年03月05日14时07分09秒.csv"_s);
    EXPECT_TRUE(desktop.fileDialogs->requests[0].extensions.isEmpty());
    EXPECT_FALSE(read(path).isEmpty());
}

TEST_F(TimelineCsvTest, NoEventsACancelAndAFailedWriteEachSayWhyAndLeaveNoFile)
{
    timeline_util::exportCsv(u"主线"_s, {}, nullptr);
    EXPECT_EQ(lastToastText(), u"没有可导出的事件哦～"_s);
    // The empty list is noticed before any dialog is opened, so the user is not asked for a path
    // in vain.
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty());

    // No value is the dialog's answer when the user cancels.
    desktop.fileDialogs->answers = {std::nullopt};
    timeline_util::exportCsv(u"主线"_s, example(), nullptr);
    EXPECT_EQ(lastToastText(), u"已取消导出"_s);

    // The folder does not exist and QFile does not create folders, so opening the file for writing
    // fails.
    const QString blocked = dir.filePath(u"没有的文件夹/out.csv"_s);
    desktop.fileDialogs->answers = {blocked};
    timeline_util::exportCsv(u"主线"_s, example(), nullptr);
    EXPECT_EQ(lastToastText(), timeline_util::kWriteFailed);
    EXPECT_FALSE(QFile::exists(blocked));
}

} // namespace
