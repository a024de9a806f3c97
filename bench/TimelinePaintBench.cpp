// Paint time of the playback time line at 1920 pixels, at the smallest and the largest
// zoom: the ruler draws only the visible units, so both should cost about the same.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "media/CSFQTPlayProgressPanel.h"
#include "media/SFQtPlayProgressPanel.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_timeline_paint";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void PaintTimeline(benchmark::State& state) {
    App();
    CSFQTPlayProgressPanel panel(nullptr);
    ImagePlayProgressStyle style;
    style.fields[0] = L"100,20,1920,80";
    style.fields[1] = L"0,20,100,80";
    style.fields[4] = L"0,0,2040,130";
    panel.SetSkin(&style, 0);
    panel.Create(0, 0, 0, tagRECT{0, 0, 2040, 130}, nullptr, 1);
    for (int id = 0; id < 4; ++id) {
        PlayProgressChannel channel;
        channel.channelId = id;
        channel.name = L"Camera";
        // A record every ten minutes of one day.
        for (int k = 0; k < 144; ++k)
            channel.records.push_back({static_cast<uint32_t>(k), 1525910400 + k * 600, 1525910400 + k * 600 + 300, 2});
        panel.AddChannel(&channel);
    }
    panel.SetZoom(static_cast<int>(state.range(0)));
    panel.ScrollToTime(1525910400 + 12 * 3600);
    SFQtPlayProgressPanel* drawing = panel.DrawingWidget();
    QImage target(drawing->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawing->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(state.range(0) == 1 ? "zoom 1" : "zoom 100");
}

BENCHMARK(PaintTimeline)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
