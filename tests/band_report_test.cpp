// The records write_band_records appends to a stream: exact bytes, field alignment,
// record counts, and that nothing reaches the file before the stream is flushed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/band_report.h"
#include "test_support.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

const double BAND_2_CENTRE = std::sqrt(10.0 * 14.14);
const double BAND_76_CENTRE = std::sqrt(1788.85 * 2000.0);  // 1891.4809013045835

std::string bytes_of(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each test writes into an empty temporary stream standing in for "a.out".
class BandReport : public ::testing::Test {
  protected:
    void SetUp() override { output_file = test::stream_holding(""); }
    void TearDown() override {
        if (output_file != nullptr) std::fclose(output_file);
    }

    // One band's record appended to output_file, as the report appends each.
    void write_band_line(double centre, double mean) {
        const ReportedBand band = {1, centre, 0.0, 0.0, mean};
        EXPECT_EQ(write_band_records(output_file, &band, 1), 0);
    }
    std::string written() { return test::stream_contents(output_file); }

    std::FILE* output_file = nullptr;
};

TEST_F(BandReport, BandOneWithMeanOneThousandth) {
    write_band_line(10.0, 0.001);
    EXPECT_EQ(written(),
              bytes_of({0x0D, 0x0A, 0x20, 0x09, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x31, 0x30, 0x2E, 0x30, 0x30,
                        0x20, 0x09, 0x20, 0x20, 0x31, 0x2E, 0x30, 0x30, 0x30, 0x30, 0x65, 0x2D, 0x30, 0x30, 0x33}));
}

// A negative mean fills all twelve characters of its field.
TEST_F(BandReport, BandSeventySixWithNegativeMean) {
    write_band_line(BAND_76_CENTRE, -0.00125);
    EXPECT_EQ(written(),
              bytes_of({0x0D, 0x0A, 0x20, 0x09, 0x20, 0x20, 0x20, 0x20, 0x31, 0x38, 0x39, 0x31, 0x2E, 0x34, 0x38,
                        0x20, 0x09, 0x20, 0x2D, 0x31, 0x2E, 0x32, 0x35, 0x30, 0x30, 0x65, 0x2D, 0x30, 0x30, 0x33}));
}

// Each record opens with its line end; the last one has none after it.
TEST_F(BandReport, RecordsFollowEachOtherWithoutTrailer) {
    write_band_line(100.0, (0.5 + 0.7) / 2);  // 0.59999999999999998
    write_band_line(200.0, 0.25);
    EXPECT_EQ(written(), "\r\n \t     100.00 \t  6.0000e-001"
                         "\r\n \t     200.00 \t  2.5000e-001");

    for (int band = 3; band <= 7; ++band) write_band_line(10.0 * band, -1.0 / band);
    const std::string file = written();
    ASSERT_EQ(file.size(), 7 * BAND_RECORD_BYTES);
    for (std::size_t at = 0; at < file.size(); at += BAND_RECORD_BYTES) {
        EXPECT_EQ(file.substr(at, 2), "\r\n") << "record at " << at;
    }
    EXPECT_NE(file.substr(file.size() - 2), "\r\n");
    EXPECT_EQ(file.substr(file.size() - BAND_RECORD_BYTES), "\r\n \t      70.00 \t -1.4286e-001");
}

TEST_F(BandReport, FieldsAreRightAligned) {
    struct Case {
        double centre;
        double mean;
        const char* centre_field;
        const char* mean_field;
    };
    const Case cases[] = {
        // clang-format off
        {10.0,           0.0,           "     10.00", " 0.0000e+000"},
        {BAND_2_CENTRE,  -0.0,          "     11.89", " 0.0000e+000"},  // no sign on -0
        {BAND_76_CENTRE, 0.5,           "   1891.48", " 5.0000e-001"},
        {100.0,          9.99995,       "    100.00", " 1.0000e+001"},
        {100.0,          -1.03125,      "    100.00", "-1.0313e+000"},
        {100.0,          1e-100,        "    100.00", " 1.0000e-100"},
        {100.0,          4.9406564584124654e-324,
         // clang-format on
         "    100.00", " 4.9407e-324"},
        {100.0, 1.7976931348623157e308, "    100.00", " 1.7977e+308"},
        // clang-format off
        {100.0,          INF,           "    100.00", " 1.#INFe+000"},
        {100.0,          -INF,          "    100.00", "-1.#INFe+000"},
        {100.0,          NOT_A_NUMBER,  "    100.00", "-1.#INDe+000"},
        // clang-format on
    };
    for (const Case& c : cases) {
        char record_bytes[BAND_RECORD_ROOM];
        const std::string record(record_bytes, band_record(c.centre, c.mean, record_bytes));
        ASSERT_EQ(record.size(), BAND_RECORD_BYTES);
        EXPECT_EQ(record.substr(0, 5), "\r\n \t ");
        EXPECT_EQ(record.substr(5, CENTRE_FIELD_WIDTH), c.centre_field);
        EXPECT_EQ(record.substr(15, 3), " \t ");
        EXPECT_EQ(record.substr(18, MEAN_FIELD_WIDTH), c.mean_field);
    }
}

// Widths are minimums: a centre text longer than its field is written whole.
TEST_F(BandReport, LongerTextIsNotCut) {
    write_band_line(1e20, 1.0);
    EXPECT_EQ(written(), "\r\n \t 100000000000000000000.00 \t  1.0000e+000");
}

// The records stay in the stream's buffer (a whole report, 2,280 bytes, is below
// glibc's 4 KiB file buffer); they reach the file when it is flushed or closed.
TEST_F(BandReport, RecordsAreNotFlushed) {
    for (int band = 1; band <= 76; ++band) write_band_line(10.0, 1.0);
    struct stat file_status {};
    ASSERT_EQ(fstat(fileno(output_file), &file_status), 0);
    EXPECT_EQ(file_status.st_size, 0);
    EXPECT_EQ(written().size(), 76 * BAND_RECORD_BYTES);
}

// Without an open stream there is nowhere to write; the call must not crash.
TEST_F(BandReport, NoStreamWritesNothing) {
    std::fclose(output_file);
    output_file = nullptr;
    write_band_line(10.0, 1.0);
}

}  // namespace
}  // namespace psdbands
