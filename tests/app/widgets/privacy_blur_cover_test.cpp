// The privacy cover: its blur leaves no sharp edge and no faded border, and it hides what is under it.
#include "app/widgets/privacy_blur_cover.h"
#include "support/image_edges.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PrivacyBlurCoverTest, BlurLeavesNoSharpEdgeAndNoFadedBorder)
{
    // Black text on white, as a page of the editor.
    QImage sharp(640, 360, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
    sharp.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&sharp);
        QFont font;
        font.setPixelSize(20);
        p.setFont(font);
        for (int line = 0; line < 12; ++line)
            p.drawText(20, 30 + line * 28, u"这是一段不该被别人读到的正文 Secret text 0123456789"_s);
    }
    const QImage blurred = PrivacyBlurCover::blurred(sharp, PrivacyBlurCover::kSigma);
    ASSERT_EQ(blurred.size(), sharp.size());
    const ImageEdges before = imageEdges(sharp);
    const ImageEdges after = imageEdges(blurred);
    // Guards the two checks after it: on a picture without drawn text they would prove nothing
    // about the blur.
    EXPECT_GT(before.max, 150) << "the text has steep edges";
    EXPECT_LT(after.max, 12) << "no steep step is left";
    EXPECT_LT(after.mean, before.mean / 10);

    // A plain picture stays plain to its borders: the edges are carried on, not faded to nothing.
    QImage plain(200, 100, QImage::Format_ARGB32_Premultiplied);
    // The colour is opaque, and the comparison below includes alpha, so a border blended with
    // transparent pixels would show up as a changed value.
    plain.fill(QColor(0xFF336699));
    const QImage plainBlurred = PrivacyBlurCover::blurred(plain, PrivacyBlurCover::kSigma);
    for (const QPoint at : {QPoint(0, 0), QPoint(199, 99), QPoint(100, 50), QPoint(0, 99)})
        EXPECT_EQ(plainBlurred.pixelColor(at).rgba(), 0xFF336699) << at.x() << "," << at.y();
}

TEST(PrivacyBlurCoverTest, CoversTheParentOpaquelyAndLetsGoOfThePicture)
{
    QWidget page;
    page.resize(500, 300);
    auto* layout = new QVBoxLayout(&page);
    auto* text = new QLabel(u"第一章 正文正文正文正文正文正文正文正文"_s);
    QFont font;
    font.setPixelSize(22);
    text->setFont(font);
    layout->addWidget(text);
    page.show();
    // Taken before the cover exists, as the measure for the covered page. The limits are the same
    // as for the blurred image above.
    const ImageEdges sharp = imageEdges(page.grab().toImage());

    auto* cover = new PrivacyBlurCover(&page);
    EXPECT_FALSE(cover->isCovering());
    cover->cover(Qt::white);
    EXPECT_TRUE(cover->isCovering());
    EXPECT_EQ(cover->geometry(), page.rect());
    EXPECT_TRUE(cover->testAttribute(Qt::WA_OpaquePaintEvent));
    const ImageEdges covered = imageEdges(page.grab().toImage());
    EXPECT_LT(covered.max, 12);
    EXPECT_LT(covered.mean, sharp.mean / 10);

    page.resize(700, 400);
    // The page is resized while covered, so no strip of it may come free at the new right and
    // bottom edges.
    EXPECT_EQ(cover->geometry(), page.rect()) << "it follows the page's size";

    cover->uncover();
    EXPECT_FALSE(cover->isCovering());
    // The same threshold that sharp text passes in the first test, so a cover that stayed partly
    // visible would fail here.
    EXPECT_GT(imageEdges(page.grab().toImage()).max, 150) << "the text shows again";
}
