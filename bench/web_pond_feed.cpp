// The pond's frame step in the page during a feed with a full pond (36 tadpoles
// and all eight turtles), as the desktop's pond benchmark times it: 1200 frames
// (20 s of play) of world.Frame, a helping of food dropped every 2.5 s, without
// drawing. scripts/web_bench.py opens it in headless Chromium and reads the
// figures the page is given (window.pondFeed) once the frames have run.
#include <emscripten.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "bench/PondFeed.h"

namespace {

constexpr int kFrames = 1200;

// Milliseconds. A page without cross-origin isolation reads its clock in steps of
// 0.1 ms, with jitter: single frames are that coarse, the mean is finer.
EM_JS(void, report_pond_feed, (double mean, double median, double p99, double slowest, int frames, int objects), {
    window.pondFeed = {mean_ms: mean, median_ms: median, p99_ms: p99, slowest_ms: slowest, frames: frames,
                       objects: objects};
});
EM_JS(void, report_pond_feed_failure, (const char* why), { window.pondFeed = {error: UTF8ToString(why)}; });

}  // namespace

int main() {
    std::string why;
    auto pond = bench::FeedingPond(true, why);
    if (!pond) {
        report_pond_feed_failure(why.c_str());
        return 1;
    }
    std::vector<double> times;
    times.reserve(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) times.push_back(bench::FeedFrame(*pond, frame) * 1e3);
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    std::sort(times.begin(), times.end());
    report_pond_feed(mean, times[times.size() / 2], times[times.size() * 99 / 100], times.back(), kFrames,
                     int(pond->world.objects().size()));
    return 0;
}
