#include "audio/testing.h"

#include "audio/vbmp3.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace audio {
namespace {

// What startCapture() keeps: written by the audio thread, taken by the test.
// The flag spares the audio thread the lock while no capture runs.
struct Capture {
    std::atomic<bool> running{false};
    std::mutex lock;
    std::vector<float> samples;
};

Capture &capture()
{
    static Capture instance;
    return instance;
}

CallRecorder *newestRecorder = nullptr;

} // namespace

namespace testing {

void startCapture()
{
    Capture &kept = capture();
    const std::lock_guard guard(kept.lock);
    kept.samples.clear();
    kept.running = true;
}

std::vector<float> takeCapture()
{
    Capture &kept = capture();
    const std::lock_guard guard(kept.lock);
    kept.running = false;
    return std::exchange(kept.samples, {});
}

void keepHandedSamples(const float *samples, std::size_t count)
{
    Capture &kept = capture();
    if (!kept.running)
        return;
    const std::lock_guard guard(kept.lock);
    if (kept.running)
        kept.samples.insert(kept.samples.end(), samples, samples + count);
}

} // namespace testing

CallRecorder::CallRecorder()
    : previous(newestRecorder)
{
    newestRecorder = this;
}

CallRecorder::~CallRecorder()
{
    newestRecorder = previous;
}

QList<Call> CallRecorder::calls() const
{
    return recorded;
}

void CallRecorder::clear()
{
    recorded.clear();
}

void CallRecorder::record(const Call &call)
{
    if (newestRecorder)
        newestRecorder->recorded.append(call);
}

} // namespace audio
