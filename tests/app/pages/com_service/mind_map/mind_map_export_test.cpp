// The mind-map picture export: the picture's size and scale from the map's bounds (the 16384 rule,
// then the pixel ratio lowered from 3 within the capture cap), the proposed file name, and the
// flow through the save dialog: a refusal over the cap, a cancel, a failed render and a failed
// write each say so, write nothing and close the loading overlay.
#include "app/pages/com_service/mind_map/mind_map_export.h"

#include "app/utils/tools_clock.h"
#include "app/widgets/vn_capture_box.h"
#include "lumenkit/utils/dialog_util.h"
#include "support/fake_data_access_context.h"
#include "support/fake_desktop.h"
#include "support/file_size_limit.h"
#include "support/overlay_fixture.h"

#include <QDesktopServices>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using MindMapExport::Plan;

// The plan adds 40 to each dimension, then scales width and height separately. A dimension whose
// tripled size stays within 16384 keeps scale 1; a larger one gets 16384 / (3 × size) - 0.1, but
// never less than 0.3. For 20000 wide that is 16384 / 60120 - 0.1 = 0.17, so 0.3 applies, while
// the height of 100 still becomes a plain 140. The pixel ratio starts at 3 and drops only when the
// scaled picture would still break the capture caps.
TEST(MindMapExportPlan, SizesScalesAndPixelRatios)
{
    struct Row {
        const char* what;
        QSizeF bounds;
        double scale;
        QSizeF picture;
        double pixelRatio;
    };
    const double wide = 16384.0 / 18120 - 0.1;
    const Row rows[] = {
        {"nominal: a root alone gets 40 more each way at scale 1", {100, 36}, 1, {140, 76}, 3},
        {"nominal: 6000 wide shrinks by 16384 / 18120 - 0.1", {6000, 400}, wide, {6040 * wide, 440}, 3},
        {"edge: past 16384 / 1.2 the scale stops at 0.3", {20000, 100}, 0.3, {20040 * 0.3, 140}, 3},
        {"edge: tall and narrow scales only the height", {200, 8000}, 16384.0 / 24120 - 0.1,
         {240, 8040 * (16384.0 / 24120 - 0.1)}, 3},
        {"cap: a huge square lowers the pixel ratio for the area", {16000, 16000}, 0.3, {4812, 4812}, 2.07},
        {"cap: a very wide map lowers it for the side", {100000, 100}, 0.3, {30012, 140}, 1.09},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto planned = MindMapExport::plan(row.bounds);
        ASSERT_TRUE(planned.ok());
        const Plan& p = planned.value();
        EXPECT_NEAR(p.scale, row.scale, 1e-9);
        EXPECT_NEAR(p.picture.width(), row.picture.width(), 1e-6);
        EXPECT_NEAR(p.picture.height(), row.picture.height(), 1e-6);
        EXPECT_NEAR(p.pixelRatio, row.pixelRatio, 1e-9);
        const QSize pixels = p.pixels();
        EXPECT_LE(pixels.width(), VnCaptureController::kMaxSide);
        EXPECT_LE(pixels.height(), VnCaptureController::kMaxSide);
        EXPECT_LE(qint64(pixels.width()) * pixels.height(), VnCaptureController::kMaxPixels);
    }
    // The margin is 20 × scale on each side: the content fills the rest.
    const Plan wideMap = MindMapExport::plan({6000, 400}).value();
    // With a scale of about 0.8042 the picture is 4857.3 wide and the content 4825.2, which leaves
    // about 16.1 on each side. The margin shrinks with the map instead of staying at 20.
    EXPECT_NEAR(wideMap.content.width(), 6000 * wide, 1e-6);
    EXPECT_NEAR((wideMap.picture.width() - wideMap.content.width()) / 2, 20 * wide, 1e-6);
    // 100 + 40 and 36 + 40 at pixel ratio 3 give 140 × 3 = 420 and 76 × 3 = 228.
    EXPECT_EQ(MindMapExport::plan({100, 36}).value().pixels(), QSize(420, 228));
}

TEST(MindMapExportPlan, AMapTooLargeEvenAtOnePixelPerPointIsRefused)
{
    // The first two fail on a side: 200040 × 0.3 = 60012 pixels even at ratio 1. The square is
    // only 12012 on a side, well below the 30012 accepted above, so it is the area of about 144
    // million pixels that refuses it.
    for (QSizeF bounds : {QSizeF(200000, 100), QSizeF(100, 200000), QSizeF(40000, 40000)}) {
        const auto planned = MindMapExport::plan(bounds);
        ASSERT_FALSE(planned.ok()) << bounds.width() << " × " << bounds.height();
        EXPECT_EQ(planned.error(), u"图片尺寸过大，无法导出"_s);
    }
}

TEST(MindMapExportPlan, TheBoundsCoverEveryPlacedNodeOnBothSides)
{
    auto root = std::make_shared<MindMapNodeBox>();
    root->exportRect = QRectF(0, 0, 100, 36);
    auto left = std::make_shared<MindMapNodeBox>();
    left->exportRect = QRectF(-140, -50, 100, 36);
    auto right = std::make_shared<MindMapNodeBox>();
    right->exportRect = QRectF(140, 60, 80, 36);
    // This node never gets an exportRect, like a child the layout skipped. It must neither stretch
    // the bounds nor be dereferenced.
    auto unplaced = std::make_shared<MindMapNodeBox>();
    root->children = {left, right, unplaced};
    // The left and top edges come from the left node (-140, -50), the right and bottom edges from
    // the right one: 140 + 80 = 220 and 60 + 36 = 96.
    EXPECT_EQ(MindMapExport::boundsOf(root), QRectF(QPointF(-140, -50), QPointF(220, 96)));
    EXPECT_EQ(MindMapExport::boundsOf(unplaced), QRectF());
}

TEST(MindMapExportPlan, TheFileNameIsTheTitleAndTheLocalTime)
{
    const QDateTime at(QDate(2025, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(MindMapExport::fileName(u"大纲"_s, at), u"大纲_2025年03月05日14时07分09秒.png"_s);
    // An empty title falls back to 思维导图, so the name never starts with the underscore.
    EXPECT_EQ(MindMapExport::fileName(QString(), at), u"思维导图_2025年03月05日14时07分09秒.png"_s);
    // The slash and the colon each become an underscore, since a slash would otherwise split the
    // name into a folder and a file.
    EXPECT_EQ(MindMapExport::fileName(u"a/b:c"_s, at), u"a_b_c_2025年03月05日14时07分09秒.png"_s);
}

// Runs exportImg with a fake desktop and a Drawing whose two callbacks replace layout and
// painting. Tests steer it through mapSize, renderFails and the queued dialog answers, then look
// at the last toast, the recorded plans, the temporary folder and the overlay.
class MindMapExportFlow : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        desktop.install();
        // URL handlers are global to the process, so file URLs opened during a test go to sink
        // instead of the real desktop. TearDown has to take the handler off again, because sink
        // dies with the fixture.
        QDesktopServices::setUrlHandler(u"file"_s, &sink, "deleteLater");
        root = std::make_shared<MindMapNodeBox>();
        root->content = u"根"_s;
        // Gives the root a rectangle of mapSize, so a test picks the map's bounds directly without
        // building nodes. The counter shows whether an export got as far as the layout.
        drawing.layout = [this](const MindMapExport::NodePtr& node) {
            ++layouts;
            node->exportRect = QRectF(0, 0, mapSize.width(), mapSize.height());
        };
        // Calls done before returning, so a test can check the outcome straight after exportImg.
        // The plan is recorded before the failure branch, which means that plans counts attempts
        // and not pictures.
        drawing.render = [this](const MindMapExport::NodePtr&, const Plan& plan, QObject*,
                                MindMapExport::Drawing::Done done) {
            plans.append(plan);
            if (renderFails)
                return done(platform::Error{u"render"_s});
            // The image is made in device pixels and then given the plan's ratio: 420 × 228 at
            // ratio 3 stands for a picture of 140 × 76.
            QImage image(plan.pixels(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            image.setDevicePixelRatio(plan.pixelRatio);
            done(image);
        };
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        OverlayFixture::TearDown();
    }
    // A file that can't be opened reads as empty, so a missing file fails a comparison with known
    // content instead of stopping the test.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The clock stands at the moment that the expected file name spells out, 2025-03-05 14:07:09
    // local time.
    FakeDataAccessContext ctx{FakeDataAccessContext::localMillis(QDate(2025, 3, 5), QTime(14, 7, 9))};
    fakes::FakeDesktop desktop;
    QObject sink;
    QTemporaryDir dir;
    MindMapExport::NodePtr root;
    MindMapExport::Drawing drawing;
    QSizeF mapSize{100, 36};
    QList<Plan> plans;
    int layouts = 0;
    bool renderFails = false;
};

TEST_F(MindMapExportFlow, ThePictureIsWrittenAsAPngOfThePlannedSize)
{
    const QString path = dir.filePath(u"图.png"_s);
    desktop.fileDialogs->answers = {path};
    MindMapExport::exportImg(root, u"大纲"_s, nullptr, drawing);
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出思维导图"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"大纲_2025年03月05日14时07分09秒.png"_s);
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(420, 228));
    EXPECT_FALSE(RvDialog::isLoadingShown());
}

TEST_F(MindMapExportFlow, AMapOverTheCapIsRefusedBeforeTheDialogAndNothingIsWritten)
{
    mapSize = QSizeF(200000, 100);
    // An answer is queued although no dialog should open. If the check came too late, the export
    // would go through to this path and the folder would no longer be empty.
    desktop.fileDialogs->answers = {dir.filePath(u"图.png"_s)};
    MindMapExport::exportImg(root, u"大纲"_s, nullptr, drawing);
    EXPECT_EQ(lastToastText(), u"图片尺寸过大，无法导出"_s);
    EXPECT_TRUE(plans.isEmpty()) << "nothing is drawn";
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(RvDialog::isLoadingShown());
}

TEST_F(MindMapExportFlow, ACancelAndAFailedRenderSaySoAndCloseTheOverlay)
{
    // No answer is queued, which the fake dialog treats as a cancel.
    MindMapExport::exportImg(root, u"大纲"_s, nullptr, drawing);
    EXPECT_EQ(lastToastText(), u"已取消导出"_s);
    EXPECT_FALSE(RvDialog::isLoadingShown());

    renderFails = true;
    desktop.fileDialogs->answers = {dir.filePath(u"图.png"_s)};
    MindMapExport::exportImg(root, u"大纲"_s, nullptr, drawing);
    EXPECT_EQ(lastToastText(), u"导出失败，请重试"_s);
    // The one request is left over from the cancelled export above. Rendering therefore comes
    // before the dialog, and a failed render never reaches it.
    EXPECT_EQ(desktop.fileDialogs->requests.size(), 1) << "a failed render asks for no file";
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(RvDialog::isLoadingShown());

    MindMapExport::exportImg(nullptr, u"大纲"_s, nullptr, drawing);
    // The two layouts belong to the two exports above; a null root returns before the layout
    // callback is called.
    EXPECT_EQ(layouts, 2) << "no root, no export";
}

TEST_F(MindMapExportFlow, AFailedWriteLeavesTheOldFileWhole)
{
    const QString path = dir.filePath(u"图.png"_s);
    const QByteArray old(64, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Holds the dialog open so that exportImg returns with the export still pending; the rest runs
    // when answer() is called below.
    desktop.fileDialogs->holdAnswers = true;
    MindMapExport::exportImg(root, u"大纲"_s, nullptr, drawing);
    ASSERT_TRUE(desktop.fileDialogs->isOpen());
    EXPECT_TRUE(RvDialog::isLoadingShown()) << "the overlay stays up while the dialog is open";
    {
        // The limit has to surround answer(), because the picture is written inside that call. The
        // old 64 bytes were written earlier and are not affected by it.
        FileSizeLimit limit(20); // less than any PNG
        ASSERT_TRUE(limit.applied());
        desktop.fileDialogs->answer(path);
    }
    EXPECT_EQ(lastToastText(), u"导出失败，请重试"_s);
    // Writing straight into the file would have cut it short before the limit was hit, so
    // unchanged bytes show that the old file is replaced only after a complete write.
    EXPECT_EQ(read(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"图.png"_s}) << "no partial file is left";
    EXPECT_FALSE(RvDialog::isLoadingShown());
}

} // namespace
