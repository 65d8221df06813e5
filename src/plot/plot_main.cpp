// psdbands-plot: reads "a.in" as psdbands does and draws the narrowband PSD with the
// band means that psdbands reports into "a.svg". Takes no arguments; prints the name
// of the picture it wrote, and the reasons for any failure on standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "bands/band_averaging.h"
#include "bands/band_table.h"
#include "plot/svg_plot.h"
#include "run/run_driver.h"
#include "spectrum/spectrum.h"

namespace {

constexpr char INPUT_PATH[] = "a.in";
constexpr char PICTURE_PATH[] = "a.svg";
static_assert(sizeof INPUT_PATH <= psdbands::PATH_BUFFER, "the input path fits its buffer");

psdbands::ReportedBand reported_bands[psdbands::BAND_COUNT];

void print_problem_errno(const char* what, int error_number) {
    std::string text = what;
    text += ' ';
    text += PICTURE_PATH;
    text += ": ";
    text += std::strerror(error_number);
    psdbands::print_problem(text.c_str());
}

// Writes the picture, unless "a.svg" is "a.in" under another name (a link), which
// would lose the input. Returns 0, or the exit status of the failure it reported.
int write_picture(const std::string& svg) {
    std::error_code error;
    if (std::filesystem::equivalent(INPUT_PATH, PICTURE_PATH, error) && !error) {
        psdbands::print_problem("a.svg is the same file as a.in; it is left as it is");
        return psdbands::EXIT_NO_REPORT;
    }
    std::FILE* picture = std::fopen(PICTURE_PATH, "wb");
    if (picture == nullptr) {
        print_problem_errno("cannot create", errno);
        return psdbands::EXIT_NO_REPORT;
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), picture) == svg.size();
    const int write_error = errno;
    const bool closed = std::fclose(picture) == 0;
    if (!written || !closed) {
        print_problem_errno("cannot write", written ? errno : write_error);
        return psdbands::EXIT_CLOSE_FAILED;
    }
    return 0;
}

}  // namespace

int main() {
    using namespace psdbands;
    std::strcpy(run_settings.input_path, INPUT_PATH);
    run_settings.header_line_count = 0;
    const int open_error = open_input_file();
    if (open_error != 0) {
        report_open_failure(open_error);
        return EXIT_NO_REPORT;
    }
    skip_header_lines();
    read_spectrum();
    std::fclose(input_file);  // everything is read; the result changes nothing
    input_file = nullptr;
    report_read_outcome();  // before any failure of the picture, as psdbands orders them
    fill_centre_frequencies();
    compute_band_edges();
    accumulate_bands();
    const int band_count = collect_reported_bands(reported_bands);

    const PlotInput input = {INPUT_PATH,           spectrum.frequency, spectrum.psd,
                             spectrum.point_count, reported_bands,     band_count};
    const int write_status = write_picture(build_svg_plot(input));
    if (write_status != 0) return write_status;  // wins over reading that stopped early
    std::printf("Wrote %s\n", PICTURE_PATH);
    return read_outcome.end == ReadEnd::end_of_input ? EXIT_REPORT_COMPLETE : EXIT_PARTIAL_INPUT;
}
