// libFuzzer target: arbitrary bytes as the text of a profile file, through the
// profile reader, with the checks that hold for every text: a profile it takes has
// two or more breakpoints, frequencies finite, above 0 and rising, levels finite
// and above 0, a reference whose rms and every band mean are finite, and
// tolerance lines that make a tolerance over its span; a fault it gives stands on
// a line and column of the text and reads as one line. Any failed check aborts,
// which the fuzzer reports as a finding.
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "profile/profile.h"
#include "profile/reference.h"
#include "core/band_table.h"
#include "core/byte_order_mark.h"
#include "fuzz_check.h"

namespace {

using namespace psdbands;

using fuzz::check;

// The length of each line of text after a byte-order mark, lines ending at LF,
// CR LF or a lone CR; the last line is the one after the last line end.
std::vector<std::size_t> line_lengths(std::string_view text) {
    if (starts_with_byte_order_mark(reinterpret_cast<const unsigned char*>(text.data()), text.size()))
        text.remove_prefix(BYTE_ORDER_MARK_BYTES);
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\n' && text[k] != '\r') continue;
        lengths.push_back(k - start);
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        start = k + 1;
    }
    lengths.push_back(text.size() - start);
    return lengths;
}

void check_profile(const Profile& profile) {
    const std::vector<Breakpoint>& points = profile.breakpoints;
    check(points.size() >= 2, "a profile has two breakpoints or more");
    for (std::size_t k = 0; k < points.size(); ++k) {
        check(std::isfinite(points[k].frequency) && points[k].frequency > 0, "frequencies finite, above 0");
        check(std::isfinite(points[k].level) && points[k].level > 0, "levels finite, above 0");
        if (k > 0) check(points[k].frequency >= points[k - 1].frequency, "frequencies never fall");
        if (k > 1) check(points[k].frequency > points[k - 2].frequency, "at most two breakpoints share a frequency");
    }
    check(points[1].frequency > points[0].frequency &&
              points[points.size() - 1].frequency > points[points.size() - 2].frequency,
          "no step at the span's ends");
    const double rms = reference_rms(profile);
    check(std::isfinite(rms) && rms > 0, "the reference's rms is finite and above 0");
    const BandTable& bands = twelfth_octave_bands();
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const double lower = std::max(bands.lower_edge[band], points.front().frequency);
        const double upper = std::min(bands.upper_edge[band], points.back().frequency);
        if (!(upper > lower)) continue;
        const std::optional<double> mean = reference_band_mean(profile, lower, upper);
        check(mean && std::isfinite(*mean) && *mean >= 0, "every band's reference mean is finite");
    }
}

// The stated tolerance resolves over the span into ranges that rise and meet,
// with alarm inside abort on each side.
void check_tolerance(const ProfileFile& file) {
    const std::vector<Breakpoint>& points = file.profile.breakpoints;
    const std::variant<Tolerance, std::string> resolved =
        resolve_tolerance(file.tolerance, {}, points.front().frequency, points.back().frequency, "p.txt");
    check(std::holds_alternative<Tolerance>(resolved), "a tolerance without options resolves");
    const std::vector<ToleranceRange>& ranges = std::get<Tolerance>(resolved).ranges;
    check(!ranges.empty(), "a tolerance has a range");
    check(ranges.front().lower == points.front().frequency && ranges.back().upper == points.back().frequency,
          "the ranges cover the span");
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const ToleranceRange& r = ranges[k];
        check(r.lower < r.upper, "a range rises");
        if (k > 0) check(r.lower == ranges[k - 1].upper, "ranges meet");
        check(nesting_fault(r.alarm, r.abort, "alarm", "abort").empty(), "alarm lies inside abort");
        check(r.allowance.share >= 0 && r.allowance.share <= 1, "a share is 0 to 1");
    }
}

void check_fault(std::string_view text, const ProfileFault& fault) {
    const std::vector<std::size_t> lengths = line_lengths(text);
    check(fault.line >= 1 && static_cast<std::size_t>(fault.line) <= lengths.size(),
          "the fault's line is a line of the text");
    check(fault.column >= 1 &&
              static_cast<std::size_t>(fault.column) <= lengths[static_cast<std::size_t>(fault.line) - 1] + 1,
          "the fault's column is a column of its line, or just after it");
    check(!fault.what.empty(), "a fault says what is wrong");
    fuzz::check_one_printable_line(fault_text("p.txt", fault), "a fault's text is one line of printable characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::variant<ProfileFile, ProfileFault> read = parse_profile_file(text);
    if (const ProfileFault* fault = std::get_if<ProfileFault>(&read)) {
        check_fault(text, *fault);
    } else {
        check_profile(std::get<ProfileFile>(read).profile);
        check_tolerance(std::get<ProfileFile>(read));
    }
    return 0;
}
