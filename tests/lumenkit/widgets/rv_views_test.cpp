/*
 * Checks small display widgets, most closely the ones that load pictures from files and from the
 * web. The web tests run their own servers, which send a picture, an error, too many bytes or
 * nothing at all. RvImage is followed through its shown state and its loaded signal. RvWebPictures
 * is one shared object: the first call of picture for an address starts a load, and later calls
 * return how it stands. The remaining tests read sizes, colours and texts directly from the
 * widgets.
 */
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_horizontal_progress_bar.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "lumenkit/widgets/view/rv_size_reporting_widget.h"
#include "lumenkit/widgets/view/rv_tag_view.h"
#include "lumenkit/widgets/view/rv_web_pictures.h"
#include "support/http_fake.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A PNG picture of one colour.
QByteArray pngOf(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST(RvImageTest, EmptySourceShowsTheErrorImageAtOnce)
{
    RvImageOptions options;
    options.width = 44;
    options.height = 44;
    // No event loop runs in this test, so the error state has to be set by the constructor itself.
    RvImage image(QString(), options);
    EXPECT_EQ(image.shown(), RvImage::Shown::Error);
}

TEST(RvImageTest, WebSchemeWinsOverTheGivenType)
{
    // Either sign is enough: a web scheme in the address beats the file type, and the http type
    // makes even a bare name a web source. The last path has neither and stays local.
    EXPECT_TRUE(RvImage::isWebSource(QStringLiteral("https://example.invalid/a.png"), ImageType::file));
    EXPECT_TRUE(RvImage::isWebSource(QStringLiteral("a.png"), ImageType::http));
    EXPECT_FALSE(RvImage::isWebSource(QStringLiteral("/tmp/a.png"), ImageType::file));
}

TEST(RvImageTest, FilesLoadAndMissingFilesShowTheErrorImage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cover.png"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    RvImageOptions options;
    options.imageType = ImageType::file;
    EXPECT_EQ(RvImage(path, options).shown(), RvImage::Shown::Image);
    EXPECT_EQ(RvImage(dir.filePath(QStringLiteral("missing.png")), options).shown(), RvImage::Shown::Error);
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing flushes the bytes to disk before the image reads the file, so the load fails on the
    // content and not on an empty file.
    broken.close();
    EXPECT_EQ(RvImage(broken.fileName(), options).shown(), RvImage::Shown::Error);
}

TEST(RvImageTest, WebImageShowsPlaceholderThenErrorOnAFailedLoad)
{
    // A loopback server that answers 404.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    RvImage image(QStringLiteral("http://127.0.0.1:%1/cover.png").arg(server.serverPort()));
    // Attached before any events run, so the signal cannot be missed. It comes for a failed load
    // too: loaded means finished, not successful.
    QSignalSpy loaded(&image, &RvImage::loaded);
    EXPECT_EQ(image.shown(), RvImage::Shown::Placeholder);
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(image.shown(), RvImage::Shown::Error);
}

TEST(RvImageTest, anImageDestroyedWhileLoadingReportsNothing)
{
    HttpFake server;
    server.on("GET", QStringLiteral("/cover.png"), FakeAnswer::hang());
    auto* image = new RvImage(server.url(QStringLiteral("/cover.png")));
    QObject receiver;
    int calls = 0;
    QObject::connect(image, &RvImage::loaded, &receiver, [&calls] { ++calls; });
    // Deleting before the request has reached the server would not test a load that is under way.
    ASSERT_TRUE(server.waitForRequests(1));
    delete image;
    // The cancelled load leaves no reply and no connection behind; one still closing at exit would
    // outlive the network access manager's thread.
    EXPECT_TRUE(waitUntil([&server] {
        return RvWebPictures::network()->findChildren<QNetworkReply*>().isEmpty() && server.openConnections() == 0;
    }));
    EXPECT_EQ(calls, 0);
}

TEST(RvWebPicturesTest, EachAddressLoadsOnceLargePicturesShrinkAndFailuresAreKept)
{
    // Twice as wide as high, so bringing the longer side down to kMaxSide must leave kMaxSide / 2
    // for the other if the proportions are kept.
    const QByteArray png = pngOf(QSize(1200, 600));
    HttpFake server;
    server.on("GET", QStringLiteral("/big.png"), FakeAnswer(200, png, {{"Content-Type", "image/png"}}));
    server.on("GET", QStringLiteral("/gone.png"), FakeAnswer(404));
    RvWebPictures& pictures = RvWebPictures::shared();
    QSignalSpy arrived(&pictures, &RvWebPictures::arrived);
    const QString ok = server.url(QStringLiteral("/big.png"));
    const QString gone = server.url(QStringLiteral("/gone.png"));

    // The first call starts the load and returns at once; the second finds it under way and must
    // not start another, which the request count at the end confirms.
    EXPECT_EQ(pictures.picture(ok).state, RvWebPictures::State::Loading);
    EXPECT_EQ(pictures.picture(ok).state, RvWebPictures::State::Loading) << "asked again while loading";
    EXPECT_EQ(pictures.picture(gone).state, RvWebPictures::State::Loading);
    // The signal comes for the failure as well, hence two signals for two addresses in spite of
    // three calls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.count() == 2; }, 5000));
    const RvWebPictures::Picture shown = pictures.picture(ok);
    ASSERT_EQ(shown.state, RvWebPictures::State::Ready);
    EXPECT_EQ(shown.image.size(), QSize(RvWebPictures::kMaxSide, RvWebPictures::kMaxSide / 2))
        << "decoded no larger than a row needs";
    EXPECT_EQ(pictures.picture(gone).state, RvWebPictures::State::Failed);
    EXPECT_TRUE(pictures.picture(gone).image.isNull());
    // Both addresses have just been asked for again; the short wait gives an unwanted extra
    // request time to reach the server.
    QTest::qWait(20);
    EXPECT_EQ(server.requests().size(), 2) << "one request per address; a failure is not asked again";
}

// A picture answer is read only up to a byte limit, whether its length is announced or not: what
// lies beyond is a failed load, for the views with one picture and for the painted lists alike.
TEST(RvWebPicturesTest, AnAnswerBeyondTheByteLimitIsAFailedLoad)
{
    const QByteArray png = pngOf(QSize(8, 8));
    // A valid picture followed by padding: decodable, were it read whole.
    const QByteArray huge = png + QByteArray(RvWebPictures::kMaxBytes + 1 - png.size(), '\0');
    HttpFake server;
    server.on("GET", QStringLiteral("/ok.png"), FakeAnswer(200, png));
    // The body is the small picture; the length in the header alone breaks the limit.
    server.on("GET", QStringLiteral("/announced.png"), FakeAnswer(200, png).announcing(RvWebPictures::kMaxBytes + 1));
    // The body is kMaxBytes + 1 long, one byte too many. With no length announced, the limit can
    // be noticed only by counting what arrives.
    server.on("GET", QStringLiteral("/streamed.png"), FakeAnswer(200, huge).withoutLength());
    struct Row {
        const char* what;
        QString path;
        bool loads;
    };
    const Row rows[] = {
        {"nominal: a picture under the limit", QStringLiteral("/ok.png"), true},
        {"robustness: a length announced beyond the limit", QStringLiteral("/announced.png"), false},
        {"robustness: no length, more bytes than the limit", QStringLiteral("/streamed.png"), false},
    };
    RvWebPictures& pictures = RvWebPictures::shared();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvImage image(server.url(row.path));
        QSignalSpy loaded(&image, &RvImage::loaded);
        ASSERT_TRUE(loaded.wait(10000));
        EXPECT_EQ(image.shown(), row.loads ? RvImage::Shown::Image : RvImage::Shown::Error);

        // The added query makes this a different address, so the list check does not meet a result
        // stored for the one above.
        const QString painted = server.url(row.path) + QStringLiteral("?list");
        pictures.picture(painted);
        // Calling picture again while the load runs returns its state without a new request, so it
        // can be polled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.picture(painted).state != RvWebPictures::State::Loading; },
                                    10000));
        EXPECT_EQ(pictures.picture(painted).state, row.loads ? RvWebPictures::State::Ready : RvWebPictures::State::Failed);
    }
}

TEST(RvViewsTest, EmptyViewText)
{
    EXPECT_EQ(RvEmptyView().textLabel()->text(), QStringLiteral("暂无数据"));
    EXPECT_EQ(RvEmptyView(QStringLiteral("没有书")).textLabel()->text(), QStringLiteral("没有书"));
}

TEST(RvViewsTest, DividersUseTheThemeWhenUnset)
{
    // With no arguments, thickness and colour come from the theme; given ones win, as for the
    // thick divider. The vertical divider takes its height as the argument and shares the 0.8
    // thickness.
    RvDivider divider;
    EXPECT_DOUBLE_EQ(divider.thickness(), 0.8);
    EXPECT_EQ(divider.color(), QColor(0xFFEDEDED));
    RvDivider thick(1.0, QColor(Qt::red), 16);
    EXPECT_EQ(thick.height(), 1);
    EXPECT_EQ(thick.indent(), 16);
    RvVerticalDivider vertical(48);
    EXPECT_EQ(vertical.height(), 48);
    EXPECT_DOUBLE_EQ(vertical.thickness(), 0.8);
    EXPECT_EQ(RvEmptyItemView().height(), 8);
    EXPECT_EQ(RvEmptyItemView().color(), QColor(0xFFD8D8D8));
}

TEST(RvViewsTest, ProgressBarClampsAtFull)
{
    // Progress is a percentage of the current width, capped at 100: 150 fills the 200 px and stops
    // there, while 25 gives 200 * 25 / 100 = 50. The bar is resized first because the result
    // depends on its width.
    RvHorizontalProgressBar bar(6, 150, Qt::gray, Qt::blue, 3);
    bar.resize(200, 6);
    EXPECT_DOUBLE_EQ(bar.progressWidth(), 200);
    bar.setProgress(0);
    EXPECT_DOUBLE_EQ(bar.progressWidth(), 0);
    bar.setProgress(25);
    EXPECT_DOUBLE_EQ(bar.progressWidth(), 50);
}

TEST(RvViewsTest, TagViewTextIsPlain)
{
    // With the plain format the angle brackets are shown as typed instead of making the text bold.
    RvTagView tag(QStringLiteral("<b>连载</b>"), Qt::black, Qt::gray);
    EXPECT_EQ(tag.label()->textFormat(), Qt::PlainText);
}

TEST(RvViewsTest, SizeReportingOncePerDistinctSize)
{
    // Four resizes give two reports, since a size equal to the last one is not reported again. Qt
    // holds back the resize event of a hidden widget until it is shown, so the first size also
    // checks that step.
    QList<QSize> reports;
    RvSizeReportingWidget widget(new QLabel(QStringLiteral("x")), [&](QSize s) { reports << s; });
    widget.resize(100, 50);
    widget.show();
    widget.resize(100, 50);
    widget.resize(120, 50);
    widget.resize(120, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QList<QSize>{QSize(100, 50), QSize(120, 50)}));
}
