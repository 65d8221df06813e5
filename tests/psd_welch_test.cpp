// Welch's method against scipy.signal.welch: every window, detrend and overlap,
// even and odd segments, random and sine-plus-noise records fed in blocks of
// uneven sizes; the degrees of freedom against an independent count; the
// segments a record holds and what it leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "portable_random.h"
#include "psd/welch.h"
#include "psd_reference.h"
#include "test_support.h"

namespace psdbands {
namespace {

enum class Signal { random, sine_and_noise, drift_and_noise };

// A record of count samples at rate: Gaussian-like noise (a sum of uniforms), with
// two sines, or on a slow drift that a linear detrend takes off.
std::vector<double> record(Signal signal, std::size_t count, double rate, std::uint64_t seed) {
    test::PortableRandom random(seed);
    std::vector<double> x(count);
    for (std::size_t i = 0; i < count; ++i) {
        double noise = -6.0;
        for (int k = 0; k < 12; ++k) noise += random.uniform();
        const double t = static_cast<double>(i) / rate;
        switch (signal) {
        case Signal::random: x[i] = 3.0 * noise; break;
        case Signal::sine_and_noise:
            x[i] = 2.0 * std::sin(2.0 * 3.141592653589793 * 0.13 * rate * t) +
                   0.5 * std::cos(2.0 * 3.141592653589793 * 0.31 * rate * t) + 0.01 * noise;
            break;
        case Signal::drift_and_noise: x[i] = 5.0 + 40.0 * t * rate / static_cast<double>(count) + noise; break;
        }
    }
    return x;
}

struct WelchCase {
    const char* name;
    Signal signal;
    std::size_t samples;
    double rate;
    WindowKind window;
    Detrend detrend;
    std::int64_t segment;
    std::int64_t overlap;
};

const WelchCase WELCH_CASES[] = {
    {"hann constant, half overlap", Signal::random, 10000, 1000.0, WindowKind::hann, Detrend::constant, 256, 128},
    {"hamming linear, sines", Signal::sine_and_noise, 20000, 51200.0, WindowKind::hamming, Detrend::linear, 1024, 512},
    {"blackman none, no overlap", Signal::random, 5000, 100.0, WindowKind::blackman, Detrend::none, 500, 0},
    {"flattop constant, 75 %", Signal::sine_and_noise, 8192, 8192.0, WindowKind::flattop, Detrend::constant, 1000, 750},
    {"boxcar linear, odd segment", Signal::drift_and_noise, 4097, 1.0, WindowKind::boxcar, Detrend::linear, 333, 100},
    {"hann linear, odd segment on a drift", Signal::drift_and_noise, 3001, 65536.0, WindowKind::hann, Detrend::linear,
     255, 127},
    {"hann none on a drift", Signal::drift_and_noise, 2048, 10.0, WindowKind::hann, Detrend::none, 2048, 0},
    {"blackman, overlap of all but one", Signal::random, 600, 48000.0, WindowKind::blackman, Detrend::constant, 64, 63},
};

TEST(PsdWelch, AgreesWithTheReferenceForEachWindowDetrendAndOverlap) {
    test::TempFolder folder;
    std::uint64_t seed = 41;
    for (const WelchCase& c : WELCH_CASES) {
        SCOPED_TRACE(c.name);
        const std::vector<double> x = record(c.signal, c.samples, c.rate, ++seed);
        const test::ReferencePsd reference =
            test::reference_psd(folder.path(), x, c.rate, static_cast<long>(c.segment), static_cast<long>(c.overlap),
                                window_word(c.window), detrend_word(c.detrend));
        if (!reference.computed) GTEST_SKIP() << "Python 3 with NumPy and SciPy could not be run";
        Welch whole({c.rate, c.segment, c.overlap, c.window, c.detrend});
        whole.add(x.data(), x.size());
        // The same record in blocks of 1, 2, 3, ... samples: a segment filled across
        // blocks is the same segment.
        Welch blocks({c.rate, c.segment, c.overlap, c.window, c.detrend});
        for (std::size_t at = 0, size = 1; at < x.size(); at += size, ++size)
            blocks.add(x.data() + at, std::min(size, x.size() - at));
        EXPECT_EQ(test::psd_disagreement(whole.density(), reference.psd), "");
        EXPECT_EQ(test::psd_disagreement(whole.frequencies(), reference.frequency), "");
        EXPECT_EQ(blocks.density(), whole.density());
        EXPECT_EQ(whole.averages(), segments_in(static_cast<std::int64_t>(c.samples), c.segment, c.overlap));
        EXPECT_NEAR(whole.degrees_of_freedom(), reference.degrees_of_freedom, 1e-12 * reference.degrees_of_freedom);
    }
}

// Every other channel of interleaved frames, through the stride, is the channel alone.
TEST(PsdWelch, TakesOneChannelOfInterleavedFrames) {
    const std::vector<double> a = record(Signal::random, 3000, 100.0, 1);
    const std::vector<double> b = record(Signal::sine_and_noise, 3000, 100.0, 2);
    std::vector<double> frames;
    for (std::size_t i = 0; i < a.size(); ++i) frames.insert(frames.end(), {a[i], b[i]});
    const WelchSetup setup{100.0, 200, 100, WindowKind::hann, Detrend::constant};
    Welch alone(setup), interleaved(setup);
    alone.add(b.data(), b.size());
    interleaved.add(frames.data() + 1, b.size(), 2);
    EXPECT_EQ(interleaved.density(), alone.density());
}

struct SegmentCase {
    std::int64_t samples, segment, overlap, averages, left_out;
};

TEST(PsdWelch, CountsWholeSegmentsAndLeavesOutThePartialLast) {
    const SegmentCase cases[] = {
        {79292, 4096, 2048, 37, 1468},  // the summary's example
        {4096, 4096, 2048, 1, 0},      {4095, 4096, 2048, 0, 4095}, {1000, 100, 0, 10, 0},
        {1099, 100, 0, 10, 99},        {1000, 100, 99, 901, 0},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(segments_in(c.samples, c.segment, c.overlap), c.averages);
        Welch welch({1.0, c.segment, c.overlap, WindowKind::boxcar, Detrend::none});
        const std::vector<double> x(static_cast<std::size_t>(c.samples), 1.0);
        welch.add(x.data(), x.size());
        EXPECT_EQ(welch.averages(), c.averages);
        EXPECT_EQ(welch.left_out(), c.left_out);
    }
}

// Without overlap the segments are independent: 2 K degrees of freedom for any window.
TEST(PsdWelch, DegreesOfFreedomWithoutOverlapAreTwiceTheAverages) {
    for (WindowKind window : {WindowKind::hann, WindowKind::flattop, WindowKind::boxcar})
        EXPECT_DOUBLE_EQ(welch_degrees_of_freedom(periodic_window(window, 512), 512, 37), 74.0);
}

}  // namespace
}  // namespace psdbands
