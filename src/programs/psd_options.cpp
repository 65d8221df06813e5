// psdbands-psd's options: --resolution or --segment, --overlap, --window,
// --detrend, --columns, --rate, --scale, --units, --force and the files.
#include "programs/psd_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace psdbands {

namespace {

// A number that fills text wholly (a decimal, as the spectra write them), or none.
std::optional<double> whole_number(const std::string& text) {
    // Text that starts with a space is refused, because strtod would skip leading white space on
    // its own: " 4" gives none while "4" gives 4.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    // errno is cleared first, so an ERANGE left by an earlier call is not read as this call's
    // overflow.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the value finite: "4Hz" stops at 'H', "1e999" sets
    // ERANGE, and "inf" or "nan" parse but are not finite, so each gives none.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    // strtod also reads hexadecimal ("0x10", "0x1p3"), so any x or p in the text refuses it.
    for (char c : text)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return std::nullopt;  // no hexadecimal
    return value;
}

// A positive number for option; why not, or "".
std::string take_positive(const char* option, const std::string& text, std::optional<double>& value) {
    // Returns the empty string when the value is taken, the convention of every option handler
    // below; on a refusal value is left as it was.
    const std::optional<double> number = whole_number(text);
    if (!number) return std::string("Could not convert: ") + option + " = " + text;
    // The negated test refuses 0 and every negative; NaN cannot reach it, since whole_number gives
    // none for it.
    if (!(*number > 0.0)) return std::string(option) + " must be above 0, not " + text;
    value = number;
    return "";
}

}  // namespace

// Each handler stores its option into options and returns "" when the text is taken, or the
// message that refuses it; the rule checks the one combination no single option can see.
PsdCommandLine parse_psd_command_line(int argc, const char* const* argv) {
    return parse_command_line<PsdOptions>(PSD_PROGRAM, argc, argv, [](CommandLine& line, PsdOptions& options) {
        line.value(
                "--resolution", "DF",
                "Frequency resolution in Hz: the segment is the rate over DF, to the nearest sample",
                [&options](const std::string& text) { return take_positive("--resolution", text, options.resolution); })
            .value("--segment", "N", "Samples per segment (default 256)",
                   [&options](const std::string& text) {
                       const std::optional<double> number = whole_number(text);
                       // "2.5" differs from its floor and is refused; "1e3" passes as 1000, since
                       // whole_number reads exponents. The 1e15 ceiling keeps the cast to int64 in
                       // range.
                       if (!number || *number != std::floor(*number) || *number > 1e15)
                           return "--segment takes a whole number of samples, not " + text;
                       // A segment of 1, 0 or a negative number is refused here, after the
                       // whole-number test.
                       if (*number < 2) return "--segment must be 2 samples or more, not " + text;
                       options.segment = static_cast<std::int64_t>(*number);
                       return std::string();
                   })
            .value("--overlap", "P%", "Overlap of neighbouring segments, in per cent of a segment (default 50%)",
                   [&options](const std::string& text) {
                       std::string digits = text;
                       // The '%' is optional and only one is taken off: "75%" and "75" both give
                       // 75, while "75%%" fails to convert.
                       if (!digits.empty() && digits.back() == '%') digits.pop_back();
                       const std::optional<double> number = whole_number(digits);
                       if (!number) return "Could not convert: --overlap = " + text;
                       // 0 is allowed and 100 is not: "100%" is refused with the range in the
                       // message.
                       if (*number < 0.0 || *number >= 100.0)
                           return "--overlap must lie from 0% to below 100%, not " + text;
                       options.overlap_percent = *number;
                       return std::string();
                   })
            .value("--window", "NAME",
                   "Window of each segment: hann, hamming, blackman, flattop or boxcar (default hann)",
                   [&options](const std::string& text) {
                       if (window_named(text, options.window)) return std::string();
                       return "--window must be hann, hamming, blackman, flattop or boxcar, not '" + text + "'";
                   })
            .value("--detrend", "WAY",
                   "What each segment has taken off first: constant (its mean), linear "
                   "(its least-squares line) or none (default constant)",
                   [&options](const std::string& text) {
                       if (detrend_named(text.c_str(), options.detrend)) return std::string();
                       return "--detrend must be constant, linear or none, not '" + text + "'";
                   })
            .value("--columns", "A,B,...",
                   "Delimited text: the channels, each a column's number from 1 or its header's name "
                   "(default every column after the time)",
                   [&options](const std::string& text) {
                       // Cleared first, so a second --columns replaces the list of the first
                       // rather than adding to it.
                       options.columns.clear();
                       std::size_t from = 0;
                       for (;;) {
                           const std::size_t comma = text.find(',', from);
                           // With no comma left, substr takes the rest of the text. "2, Accel X"
                           // gives "2" and "Accel X" once the spaces are trimmed; "2,,3" or a
                           // trailing comma leaves an empty column and is refused.
                           std::string column = text.substr(from, comma == std::string::npos ? comma : comma - from);
                           while (!column.empty() && column.front() == ' ') column.erase(0, 1);
                           while (!column.empty() && column.back() == ' ') column.pop_back();
                           if (column.empty()) return "--columns names an empty column in '" + text + "'";
                           options.columns.push_back(column);
                           if (comma == std::string::npos) return std::string();
                           from = comma + 1;
                       }
                   })
            .value("--rate", "FS", "Delimited text without a time column: samples per second (every column a channel)",
                   [&options](const std::string& text) { return take_positive("--rate", text, options.rate); })
            .value("--scale", "EU_PER_UNIT",
                   "Multiplies every value read: engineering units per unit of the file's values "
                   "(a WAV file's full scale is 1)",
                   [&options](const std::string& text) { return take_positive("--scale", text, options.scale); })
            .units(options.units, "the unit the file names, after --scale; a WAV file's values are its own, FS")
            .force(options.force)
            .files("FILE", options.files, "Time history to transform", Given::required)
            .rule([&options] {
                // Either one alone sets the segment, so both together are refused; GroupRun::start
                // then takes whichever is present.
                if (options.resolution && options.segment)
                    return std::string("--resolution and --segment both set the segment: give one");
                return std::string();
            });
    });
}

}  // namespace psdbands
