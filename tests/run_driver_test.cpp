// The closing step of a run: every way the report can fail to reach "a.out" (a
// flush that fails between records, the stream's error indicator, the close)
// gives status 255 and one reason on standard error, even when the close succeeds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/band_report.h"
#include "psdbands/run_driver.h"
#include "test_support.h"

namespace psdbands {
namespace {

// What stands behind the stream in place of "a.out": the bytes stored, and the
// failures it is told to give.
struct Sink {
    bool first_write_fails;  // a disk full for a moment: later writes succeed
    bool close_fails;
    std::string stored;
    int writes;
};

ssize_t write_to_sink(void* cookie, const char* bytes, std::size_t size) {
    Sink& sink = *static_cast<Sink*>(cookie);
    if (sink.writes++ == 0 && sink.first_write_fails) {
        errno = ENOSPC;
        return -1;
    }
    sink.stored.append(bytes, size);
    return static_cast<ssize_t>(size);
}

int close_sink(void* cookie) {
    if (!static_cast<Sink*>(cookie)->close_fails) return 0;
    errno = EIO;
    return -1;
}

// A buffer well below a whole report (2,280 bytes), as on a file system with
// small blocks, so that records are written out between the calls that append them.
constexpr std::size_t SMALL_BUFFER = 256;
static_assert(SMALL_BUFFER < 76 * BAND_RECORD_BYTES, "the report takes several writes");

TEST(RunDriverClose, EveryFailureToStoreTheReportGivesStatus255) {
    const struct Case {
        const char* name;
        bool first_write_fails;
        bool error_indicator_set;  // by a failure the records' writes did not see
        bool close_fails;
        int status;
        const char* err;
    } cases[] = {
        // clang-format off
        {"every write stored",          false, false, false, EXIT_COMPLETE, ""},
        // The close succeeds and would say nothing of the records lost before it.
        {"the first write fails",       true,  false, false, EXIT_WRITE_FAILED,
         // clang-format on
         "psdbands: cannot write a.out: No space left on device\n"},
        {"the error indicator is set", false, true, false, EXIT_WRITE_FAILED,
         "psdbands: cannot write a.out: Input/output error\n"},
        {"the close fails", false, false, true, EXIT_WRITE_FAILED,
         "psdbands: cannot write a.out: Input/output error\n"},
        // The first failure gives the reason.
        {"a write and the close fail", true, false, true, EXIT_WRITE_FAILED,
         "psdbands: cannot write a.out: No space left on device\n"},
    };
    for (const Case& c : cases) {
        test::reset_run_state();
        std::strcpy(run_settings.output_path, "a.out");
        Sink sink{c.first_write_fails, c.close_fails, "", 0};
        output_file = fopencookie(&sink, "w", {nullptr, write_to_sink, nullptr, close_sink});
        ASSERT_NE(output_file, nullptr);
        static char buffer[SMALL_BUFFER];
        ASSERT_EQ(std::setvbuf(output_file, buffer, _IOFBF, sizeof buffer), 0);

        // One point at the lower edge of every band: the whole report, 76 records.
        build_band_table();
        for (int band = 1; band <= BAND_COUNT; ++band) {
            spectrum.frequency[spectrum.point_count] = band_table.lower_edge[band];
            spectrum.psd[spectrum.point_count++] = 1.0;
        }
        accumulate_bands();
        write_band_report();
        if (c.error_indicator_set) std::fgetc(output_file);  // reading a stream open for writing
        testing::internal::CaptureStderr();
        const int status = finish_run();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_GT(sink.writes, 1) << c.name;
        EXPECT_EQ(sink.stored.size() == 76 * BAND_RECORD_BYTES, !c.first_write_fails) << c.name;
    }
    test::reset_run_state();
}

}  // namespace
}  // namespace psdbands
