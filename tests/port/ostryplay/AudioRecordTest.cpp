// The play library's sound capture on its own, with SDL's disk audio driver reading a PCM file
// the test writes as the microphone (in real time: the file is a fraction of a second long).
#include "ostryplay.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "support/ScopedEnvironment.h"

namespace {

// Collects every block the capture callback delivers so the test thread can wait for a count and,
// after capture is closed, compare the bytes.
struct Blocks {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> received;

    // Has the capture callback's signature, with user being this object: it copies the length
    // bytes into a new element of received under the mutex and wakes any waiter.
    static void Callback(const uint8_t* data, int32_t length, void* user) {
        auto* self = static_cast<Blocks*>(user);
        std::lock_guard lock(self->mutex);
        self->received.emplace_back(data, data + length);
        self->changed.notify_all();
    }
    // Gives up after five seconds and returns false, so a capture that delivers nothing fails the
    // test instead of hanging it.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return received.size() >= count; });
    }
};

}  // namespace

TEST(AudioRecord, RefusesWhatItCannotCaptureAndCutsBlocksOfTheAskedLength) {
    // The refusals below are checked by SDL audio staying off, so it must be off to begin with.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio was left running before this test";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ostryplay-record-" + std::to_string(::getpid()) + ".pcm");
    // An odd length at 16 bits, unlike any period SDL reads in: blocks are put together from its pieces.
    constexpr int32_t kBlock = 1001;
    // Each byte runs 1 to 253 and wraps, never 0, and the cycle does not line up with the block:
    // byte 1001 holds 1 + 1001 % 253 = 243, so a shifted or reordered block shows as a mismatch.
    std::vector<uint8_t> samples(3 * kBlock);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(1 + i % 253);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    // Both variables are set before any open, so SDL's disk driver reads the file written above as
    // its input.
    testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    testsupport::ScopedEnvironment input("SDL_DISKAUDIOFILEIN", file.string());

    Blocks blocks;
    struct Refused {
        PLAY_AudioRecordCallback callback;
        int32_t bits, rate, length;
    };
    // Four refusals: null callback, 12 bits, 0 Hz and a 0-byte block; each must return 0 without
    // starting SDL audio.
    for (const Refused& r : {Refused{nullptr, 16, 8000, 640}, Refused{&Blocks::Callback, 12, 8000, 640},
                             Refused{&Blocks::Callback, 16, 0, 640}, Refused{&Blocks::Callback, 16, 8000, 0}}) {
        EXPECT_EQ(PLAY_OpenAudioRecord(r.callback, r.bits, r.rate, r.length, 0, &blocks), 0)
            << r.bits << " bits, " << r.rate << " Hz, " << r.length << " bytes";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(PLAY_CloseAudioRecord(), 0) << "nothing was capturing";

    ASSERT_EQ(PLAY_OpenAudioRecord(&Blocks::Callback, 16, 8000, kBlock, 0, &blocks), 1) << SDL_GetError();
    // A second open while capturing is refused, even with other settings.
    EXPECT_EQ(PLAY_OpenAudioRecord(&Blocks::Callback, 8, 8000, 640, 0, &blocks), 0) << "one capture at a time";
    // Three blocks are all the file holds.
    ASSERT_TRUE(blocks.WaitFor(3));
    // The first close ends capture and returns 1; the second finds nothing and returns 0, and SDL
    // audio is shut down again.
    EXPECT_EQ(PLAY_CloseAudioRecord(), 1);
    EXPECT_EQ(PLAY_CloseAudioRecord(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    std::filesystem::remove(file);

    // Every block must be exactly kBlock bytes; the joined bytes may run past the file, so only
    // the first samples.size() are compared.
    std::vector<uint8_t> joined;
    for (const std::vector<uint8_t>& block : blocks.received) {
        EXPECT_EQ(block.size(), static_cast<size_t>(kBlock));
        joined.insert(joined.end(), block.begin(), block.end());
    }
    ASSERT_GE(joined.size(), samples.size());
    joined.resize(samples.size());
    EXPECT_EQ(joined, samples);
}
