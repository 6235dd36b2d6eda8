// The editor's theme panel made with its 60 presets, 200 saved swatches of each kind and twenty
// packaged pictures of 1920 × 1080 (aim: under 100 ms): the panel built and laid out at a side
// bar's width; the same followed by its drawing at full height, first with every picture read at
// tile size (the first panel of a run), then with the tiles the run already read (a panel made
// again).
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view.h"
#include "app/pages/my_book/edit_chapter/setting/theme_swatches.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "bench/bench_store.h"
#include "lumenkit/config/rv_global.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSwatches = 200;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A photograph-like picture: a gradient with a pattern on it, so the encoder has work to do.
void writePicture(const QString& path, int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 140) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 13 + i * 7) % 360, 200, 200, 90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint((i * 193 + seed * 71) % kWidth, (i * 97 + seed * 29) % kHeight), 20 + i % 60,
                            20 + i % 40);
    }
    painter.end();
    QImageWriter writer(path, "webp");
    writer.setQuality(80);
    if (!writer.write(image))
        std::abort();
}

struct ThemeBench {
    ThemeBench()
    {
        qputenv("TMPDIR", temp.path().toUtf8());
        must(RvGlobal::init(temp.path() + QStringLiteral("/prefs")));
        must(WriteSpUtil::setSavePath(temp.path() + QStringLiteral("/store")));
        const QString folder = Global::getBgPicPath();
        int seed = 0;
        for (const QString& name : Global::builtInBgPicNames())
            writePicture(folder + name, ++seed);
        for (int i = 0; i < kSwatches; ++i) {
            const QRgb color = qRgba((i * 53) % 256, (i * 101) % 256, (i * 151) % 256, 255);
            must(TextColorDao::add(Tools::colorToHex(color), color));
            must(BgColorDao::add(Tools::colorToHex(color), color));
        }
        must(WriteSpUtil::setBgPic(QStringLiteral("05.webp"), false));
    }
    ~ThemeBench() { RvGlobal::reset(); }

    QTemporaryDir temp;
    BenchStore store;
    AppContext app;
};

QString label(const char* what)
{
    return QStringLiteral("60 presets, %1 saved swatches of each kind, 20 pictures of %2×%3: %4")
        .arg(kSwatches)
        .arg(kWidth)
        .arg(kHeight)
        .arg(QString::fromUtf8(what));
}

void BM_ThemePanelBuild(benchmark::State& state)
{
    ThemeBench bench;
    for (auto _ : state) {
        ThemeSettingView view(bench.app, QColor(0xFF4CAF50), std::nullopt, [] { return false; });
        view.resize(320, 900);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(view.sizeHint());
    }
    state.SetLabel(label("made and laid out at 320 wide").toStdString());
}
BENCHMARK(BM_ThemePanelBuild)->Unit(benchmark::kMillisecond);

// Gives every picture a new modification time, so that the next drawing reads it again.
void touchPictures()
{
    static qint64 step = 0;
    const QDateTime time = QDateTime::currentDateTime().addSecs(++step);
    for (const QString& name : Global::builtInBgPicNames()) {
        QFile file(Global::getBgPicPath() + name);
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(time, QFileDevice::FileModificationTime))
            std::abort();
    }
}

// `untilRead`: the drawing is repeated until every tile shows its picture (the pictures are read
// on worker threads while the panel is already on screen).
void drawOnce(AppContext& app, bool untilRead = false)
{
    ThemeSettingView view(app, QColor(0xFF4CAF50), std::nullopt, [] { return false; });
    // Tall enough that every tile is drawn, so every picture is read.
    view.resize(320, 4000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(view.grab());
    const auto allRead = [&view] {
        for (const theme_swatches::PictureTile* tile : view.pictureTiles())
            if (!tile->isDecoded())
                return false;
        return true;
    };
    while (untilRead && !allRead()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(view.grab());
    }
}

void buildAndDraw(benchmark::State& state, bool cold, bool untilRead = false)
{
    ThemeBench bench;
    if (!cold)
        drawOnce(bench.app); // the run's first panel read the pictures
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            touchPictures();
            state.ResumeTiming();
        }
        drawOnce(bench.app, untilRead);
    }
    state.SetLabel(label(untilRead ? "made, laid out and drawn in full until every picture was read and shown"
                         : cold    ? "made, laid out and first drawn in full while the pictures are read"
                                   : "made, laid out and drawn in full with the tiles read before")
                       .toStdString());
}

void BM_ThemePanelFirstDraw(benchmark::State& state)
{
    buildAndDraw(state, true);
}
BENCHMARK(BM_ThemePanelFirstDraw)->Unit(benchmark::kMillisecond);

void BM_ThemePanelEveryPictureShown(benchmark::State& state)
{
    buildAndDraw(state, true, true);
}
BENCHMARK(BM_ThemePanelEveryPictureShown)->Unit(benchmark::kMillisecond);

void BM_ThemePanelDrawAgain(benchmark::State& state)
{
    buildAndDraw(state, false);
}
BENCHMARK(BM_ThemePanelDrawAgain)->Unit(benchmark::kMillisecond);

} // namespace
