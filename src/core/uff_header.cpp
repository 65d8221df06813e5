// Records 1 to 11 of dataset 58, read field by field: numbers wherever blanks or
// signs part them, labels from their columns (I10,3I5,2(1X,20A1)) where the
// numbers before them stand in theirs.
#include "core/uff_header.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "core/fortran_number.h"

namespace psdbands {

namespace {

// A byte view of text for the byte-level readers; it stays valid only while text lives unchanged.
const unsigned char* bytes_of(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Leaves out spaces and tabs at both ends; a string of them alone gives "".
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An empty label or "NONE" in any case stands for no label, so the unit fields take "" for it.
bool is_none(const std::string& label) {
    std::string upper;
    for (const char c : label) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label.empty() || upper == "NONE";
}

// The numbers of text in order, up to the first text that is none.
std::vector<double> leading_numbers(const std::string& text) {
    std::vector<double> numbers;
    const unsigned char* p = bytes_of(text);
    const unsigned char* const end = p + text.size();
    // Each read resumes at the number's end after blanks. The first token read_fortran_number does
    // not find ends the list, and any numbers after it are left out.
    for (p = skip_blanks(p, end); p < end; p = skip_blanks(p, end)) {
        const FortranNumber number = read_fortran_number(p, end);
        if (!number.found) break;
        numbers.push_back(number.value);
        p = number.end;
    }
    return numbers;
}

constexpr double LARGEST_COUNT = 9007199254740992.0;  // 2^53: every integer up to it is a double

// Beyond 2^53 a double cannot stand for a count exactly, so such values are refused. NaN fails the
// comparisons and infinity the bound, so neither passes.
bool is_integer(double value) { return std::fabs(value) <= LARGEST_COUNT && value == std::floor(value); }

// A whole number that an int holds: a type, a code. A larger one is no code the
// format has, and is refused where a count would be taken.
bool is_code(double value) {
    // Checking the bound keeps each static_cast<int> below in range: 3e9 is an integer but no
    // code.
    return is_integer(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<int>::max());
}

// The words of text between blanks.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::size_t at = text.find_first_not_of(" \t");
    while (at != std::string::npos) {
        const std::size_t stop = text.find_first_of(" \t", at);
        found.push_back(text.substr(at, stop - at));
        // When no blank follows a word, stop is npos and substr takes the rest of text; at becomes
        // npos and the loop ends.
        at = stop == std::string::npos ? stop : text.find_first_not_of(" \t", stop);
    }
    return found;
}

// An axis record (8 to 11): its specific data type and its units label.
struct AxisRecord {
    // Stays 0 when the record's first number is missing or no code.
    int data_type = 0;
    std::string units;
};

AxisRecord read_axis(const std::string& line) {
    AxisRecord axis;
    const std::vector<double> numbers = leading_numbers(line);
    // The data type comes from the first number, whether or not the record is written in columns.
    if (!numbers.empty() && is_code(numbers[0])) axis.data_type = static_cast<int>(numbers[0]);
    // The four integers in their columns, then 1X, the axis label and 1X, the units label.
    constexpr std::size_t FIELD_ENDS[] = {10, 15, 20, 25};
    // Columns need the line to reach past the 1X after the four integers. Each field (columns 0-9,
    // 10-14, 15-19, 20-24) must hold one integer alone, and one that fails settles the rest as not
    // in columns.
    bool in_columns = line.size() > 26;
    std::size_t start = 0;
    for (const std::size_t stop : FIELD_ENDS) {
        const std::vector<double> field =
            in_columns ? leading_numbers(line.substr(start, stop - start)) : std::vector<double>{};
        in_columns = in_columns && field.size() == 1 && is_integer(field[0]);
        start = stop;
    }
    if (in_columns) {
        // The axis label fills columns 26 to 45 and the units label columns 47 to 66
        // (I10,3I5,1X,20A1,1X,20A1). A line of 47 bytes or fewer has no units.
        axis.units = line.size() > 47 ? trimmed(line.substr(47, 20)) : "";
    } else {
        // Written without columns: four numbers, then the labels as words.
        const std::vector<std::string> all = words(line);
        // The units label is the sixth word: in "18 0 0 0 Frequency Hz" it is "Hz".
        axis.units = all.size() > 5 ? all[5] : "";
    }
    return axis;
}

std::string channel_of(const std::string& record6) {
    const std::vector<std::string> fields = words(record6);
    // Record 6 gives the response node as its sixth word and the direction as its seventh. Fewer
    // words, or either not one integer, leave no channel.
    if (fields.size() < 7) return "";
    const std::vector<double> node = leading_numbers(fields[5]);
    const std::vector<double> direction = leading_numbers(fields[6]);
    if (node.size() != 1 || direction.size() != 1 || !is_integer(node[0]) || !is_integer(direction[0])) return "";
    static const char* const AXES[] = {"", "X", "Y", "Z", "RX", "RY", "RZ"};
    const auto d = static_cast<long long>(direction[0]);
    const long long magnitude = d < 0 ? -d : d;
    std::string text = "node " + std::to_string(static_cast<long long>(node[0]));
    // The direction's sign gives + or - and its size 1 to 6 names the axis: node 12 with direction
    // -3 gives "node 12 -Z". A direction of 0 or beyond 6 leaves "node 12".
    if (magnitude >= 1 && magnitude <= 6) text += std::string(" ") + (d < 0 ? "-" : "+") + AXES[magnitude];
    return text;
}

}  // namespace

DatasetOpening read_dataset_opening(const std::string& line) {
    DatasetOpening opening;
    // An all-blank line gives npos here; the digit loop does not run and the line is not read.
    std::size_t p = line.find_first_not_of(' ');
    const std::size_t digits = p;
    while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) ++p;
    // More than six digits is refused, which also keeps std::stoi within an int.
    if (p == digits || p == std::string::npos || p - digits > 6) return opening;
    opening.read = true;
    opening.number = std::stoi(line.substr(digits, p - digits));
    opening.binary = p < line.size() && (line[p] == 'b' || line[p] == 'B');
    if (!opening.binary) return opening;
    // In "    58b     1     2    11   4096" the fields after 'b' give byte order 1, float format
    // 2, 11 ASCII lines and 4096 data bytes. The first two must be codes and the last two
    // non-negative integers, or layout_read stays false.
    const std::vector<double> fields = leading_numbers(line.substr(p + 1));
    opening.layout_read = fields.size() >= 4 && is_code(fields[0]) && is_code(fields[1]) && is_integer(fields[2]) &&
                          is_integer(fields[3]) && fields[2] >= 0 && fields[3] >= 0;
    if (opening.layout_read) {
        opening.byte_order = static_cast<int>(fields[0]);
        opening.float_format = static_cast<int>(fields[1]);
        opening.ascii_lines = static_cast<std::int64_t>(fields[2]);
        opening.data_bytes = static_cast<std::int64_t>(fields[3]);
    }
    return opening;
}

FunctionHeader read_function_header(const std::vector<std::string>& lines) {
    FunctionHeader header;
    header.id_line = trimmed(lines[0]);
    const std::vector<double> record6 = leading_numbers(lines[5]);
    const std::vector<double> record7 = leading_numbers(lines[6]);
    // Record 7 must give five numbers: data type, point count, spacing, abscissa minimum and
    // increment. A fault in record 6 is named before one in record 7.
    if (record6.empty() || !is_code(record6[0]) || record7.size() < 5 || !is_code(record7[0]) ||
        !is_integer(record7[1]) || !is_integer(record7[2]) || record7[1] < 0) {
        header.fault = HeaderFault::unreadable;
        header.fault_record = record6.empty() || !is_code(record6[0]) ? 6 : 7;
        return header;
    }
    // The values are stored even when a check below sets a fault. The checks run in turn, so only
    // the first found is reported: data type, then spacing, then increment.
    header.function_type = static_cast<int>(record6[0]);
    header.channel = channel_of(lines[5]);
    header.ordinate_type = static_cast<int>(record7[0]);
    header.point_count = static_cast<std::int64_t>(record7[1]);
    const auto spacing = static_cast<std::int64_t>(record7[2]);
    header.even = spacing == 1;
    header.abscissa_minimum = record7[3];
    header.abscissa_increment = record7[4];
    if (header.ordinate_type != ORDINATE_REAL_SINGLE && header.ordinate_type != ORDINATE_REAL_DOUBLE &&
        !is_complex(header.ordinate_type)) {
        header.fault = HeaderFault::ordinate_type;
        header.fault_record = 7;
        header.fault_value = header.ordinate_type;
    } else if (spacing != 0 && spacing != 1) {
        header.fault = HeaderFault::spacing;
        header.fault_record = 7;
        header.fault_value = spacing;
    } else if (header.even && (header.abscissa_increment == 0.0 || !std::isfinite(header.abscissa_increment) ||
                               !std::isfinite(header.abscissa_minimum))) {
        header.fault = HeaderFault::increment;
        header.fault_record = 7;
    }
    // The axis records are read even with a fault set: record 8 gives the abscissa units, and
    // records 9 and 10 the numerator's and denominator's.
    const AxisRecord abscissa = read_axis(lines[7]);
    header.abscissa_units = abscissa.units;
    std::string lower;
    for (const char c : abscissa.units) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The match ignores case but takes the whole label: "kHz" and "KHZ" pass, "kilohertz" does
    // not.
    header.abscissa_kilohertz = lower == "khz";
    const AxisRecord numerator = read_axis(lines[8]);
    const AxisRecord denominator = read_axis(lines[9]);
    // The numerator's specific data type stands for the ordinate's quantity.
    header.unit.quantity = numerator.data_type;
    header.unit.numerator = is_none(numerator.units) ? "" : numerator.units;
    header.unit.denominator = is_none(denominator.units) ? "" : denominator.units;
    header.unit.written = header.unit.numerator;
    // The two labels are joined only when both are given and the numerator has no '/' of its own:
    // "g^2" and "Hz" give "g^2/Hz", while "g^2/Hz" stays as written.
    if (!header.unit.numerator.empty() && !header.unit.denominator.empty() &&
        header.unit.numerator.find('/') == std::string::npos)
        header.unit.written = header.unit.numerator + "/" + header.unit.denominator;
    return header;
}

bool is_spectral_density(const FunctionHeader& header) {
    if (header.function_type == FUNCTION_PSD || header.function_type == FUNCTION_ESD) return true;
    if (header.function_type != FUNCTION_AUTO_SPECTRUM) return false;
    // With whole set, the denominator must be "hz" in any case. Otherwise the numerator must end
    // in "/hz" with something before it, so "g^2/Hz" passes and "/Hz" alone does not.
    const auto per_hertz = [](const std::string& text, bool whole) {
        std::string lower;
        for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (whole) return lower == "hz";
        return lower.size() > 3 && lower.compare(lower.size() - 3, 3, "/hz") == 0;
    };
    return per_hertz(header.unit.denominator, true) || per_hertz(header.unit.numerator, false);
}

const char* function_type_name(int function_type) {
    static const char* const NAMES[] = {"general function",
                                        "time response",
                                        "auto spectrum",
                                        "cross spectrum",
                                        "frequency response function",
                                        "transmissibility",
                                        "coherence",
                                        "auto correlation",
                                        "cross correlation",
                                        "power spectral density",
                                        "energy spectral density",
                                        "probability density function",
                                        "spectrum",
                                        "cumulative frequency distribution",
                                        "peaks valley",
                                        "stress/cycles",
                                        "strain/cycles",
                                        "orbit",
                                        "mode indicator function",
                                        "force pattern",
                                        "partial power",
                                        "partial coherence",
                                        "eigenvalue",
                                        "eigenvector",
                                        "shock response spectrum",
                                        "finite impulse response filter",
                                        "multiple coherence",
                                        "order function",
                                        "phase compensation"};
    constexpr int COUNT = sizeof NAMES / sizeof NAMES[0];
    static_assert(COUNT == 29, "function types 0 to 28");
    // Indexed by the type, so 9 gives "power spectral density". A negative type, or one of 29 and
    // above, gives nullptr.
    return function_type >= 0 && function_type < COUNT ? NAMES[function_type] : nullptr;
}

}  // namespace psdbands
