// One frame of the pet's pond at 1280 × 800: the largest pet (level 100, every body part) with the
// most pellets the pond holds (300) and a speech text, moved on by one 16 ms frame and painted
// into an image, water included, so the measure holds the drawing itself and not the window
// system's. A second benchmark wears a head picture instead of the drawn head. The CPU time is the
// whole process's: Qt fills a picture this large on worker threads as well.
#include "app/pages/com_service/tarro/tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_painter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QSize kPond(1280, 800);

void paintFrames(benchmark::State& state, bool headPicture)
{
    qint64 clock = 0;
    TarroController pet([&clock] { return clock; }, 7);
    pet.setDrawingLevel(100);
    pet.setStageLevel(100);
    pet.attach();
    clock = 2000;
    pet.tick();
    pet.addFood(TarroAnimation::kMostFoods);
    pet.sayWord(QStringLiteral("嗷呜～Tarro在线等投喂！"));
    if (headPicture) {
        QImage face(400, 400, QImage::Format_ARGB32_Premultiplied);
        face.fill(QColor(0x20, 0x60, 0xE0));
        pet.headPicture().set(face);
    }
    QImage canvas(kPond, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        clock += 16;
        pet.tick();
        // A bite took a pellet: topped up, so every frame draws all 300.
        if (pet.animation().foods().size() < TarroAnimation::kMostFoods)
            pet.addFood(TarroAnimation::kMostFoods - pet.animation().foods().size());
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), QColor::fromRgba(TarroPainter::kPondColor));
        const TarroFrame frame = pet.frame();
        const QPixmap* head = nullptr;
        if (frame.hasHeadImage)
            head = &pet.headPicture().fitted(TarroPainter::headPictureSquare(frame).width(), 1);
        TarroPainter::paint(painter, frame, head);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel("level 100, " + std::to_string(pet.animation().foods().size()) + " pellets, 1280x800");
}

void BM_TarroPondFrame(benchmark::State& state)
{
    paintFrames(state, false);
}
BENCHMARK(BM_TarroPondFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_TarroPondFrameWithHeadPicture(benchmark::State& state)
{
    paintFrames(state, true);
}
BENCHMARK(BM_TarroPondFrameWithHeadPicture)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
