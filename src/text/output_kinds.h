// The kinds of file the programs write, each known by the bytes it opens with, so
// that a run replaces only a file an earlier run of the same program wrote. A new
// kind of output is one row of OUTPUT_KINDS; the tests hold every program's
// outputs against the rows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/program_names.h"

namespace psdbands {

struct OutputKind {
    const char* program;       // the program that writes it
    const char* what;          // what it is, for people
    std::string_view opening;  // the bytes every such file opens with
    // Bytes found within its first mark_within bytes, where the format puts other
    // things before the maker's name (a PNG's header chunk); empty: none.
    std::string_view mark = {};
    std::size_t mark_within = 0;
};

// A PNG of psdbands-plot: after the signature and the header chunk (8 and 25
// bytes), the chunk tEXt "Software" naming it. A PDF: its third line, after the
// header and the binary comment, the comment "%psdbands-plot <version>".
inline constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
inline constexpr std::string_view PNG_MAKER_MARK = {"tEXtSoftware\0psdbands-plot ", 27};
inline constexpr std::string_view PDF_MAKER_MARK = "\n%psdbands-plot ";
inline constexpr std::size_t DOCUMENT_MARK_WITHIN = 80;

// A partial envelope opens with its format's name, then its version.
inline constexpr std::string_view PARTIAL_OPENING = "psdbands-envelope partial ";

// A picture names its maker in a comment after the XML declaration (svg_made_by);
// a table opens with its header row, a profile with its first comment line, a
// partial envelope with its format's name.
inline constexpr OutputKind OUTPUT_KINDS[] = {
    // clang-format off
    {PLOT_PROGRAM_NAME,     "picture", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- psdbands-plot "},
    {PLOT_PROGRAM_NAME,     "PNG picture", PNG_SIGNATURE, PNG_MAKER_MARK, DOCUMENT_MARK_WITHIN},
    {PLOT_PROGRAM_NAME,     "PDF picture", "%PDF-", PDF_MAKER_MARK, DOCUMENT_MARK_WITHIN},
    {CHECK_PROGRAM_NAME,    "table",   "band,centre,lower,upper,points,"},
    {CHECK_PROGRAM_NAME,    "table of lines", "point,frequency,bandwidth,measured,"},
    {CHECK_PROGRAM_NAME,    "picture", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- psdbands-check "},
    {ENVELOPE_PROGRAM_NAME, "table",   "band,centre,lower,upper,files,"},
    // clang-format on
    {ENVELOPE_PROGRAM_NAME, "picture", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- psdbands-envelope "},
    {ENVELOPE_PROGRAM_NAME, "profile", "# maximum envelope of "},
    {ENVELOPE_PROGRAM_NAME, "profile", "# P95/50 envelope of "},
    {ENVELOPE_PROGRAM_NAME, "profile", "# mean envelope of "},
    {ENVELOPE_PROGRAM_NAME, "test profile", "# test profile of "},
    {ENVELOPE_PROGRAM_NAME, "partial", PARTIAL_OPENING},
    {PSD_PROGRAM_NAME, "PSD", "# PSD by psdbands-psd "},
};

// Bytes read from the start of an existing file to know it: the longest opening,
// or the farthest reach of a mark.
std::size_t opening_bytes();

// Whether a file whose first bytes (up to opening_bytes()) are first_bytes is an
// earlier output of program. An empty file is: it holds nothing to lose.
bool opens_as_output_of(const char* program, std::string_view first_bytes);

// svg, made by program: the line "<!-- <program> <version> -->" after its XML
// declaration (at its start when it has none), as OUTPUT_KINDS knows a picture.
std::string svg_made_by(const char* program, std::string svg);

}  // namespace psdbands
