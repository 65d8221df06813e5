// A partial envelope, NAME.partial: the per band statistics of a set of files, the
// unit of their PSD values and the identity of the band table, written as text so
// that envelopes made on many machines can be merged into the one a single run
// over all the files would give, and read back with every fault refused.
//
// The text, one record a line, LF line ends, fields split by one space:
//   psdbands-envelope partial 1                    the format and its version
//   band-table one-twelfth-octave 76 <hex>         the table's identity (band_table_identity)
//   units[ <name>]                                 as --units gave it; nothing after it: EU
//   files <n>, then n lines: file <name>           the files used, in byte order
//   left-out <n> <k>, then k lines: left-out-file <name>   the first k names in byte order
//   kept <k>, then k lines: kept-file <name> sampled <times> bands <band>:<mean> ...
//                                                  the files the picture may draw, in comes_first order
//   bands <b>, then b lines: band <number> files <n> nan <n> +inf <n> -inf <n> no-log <n>
//       minimum <mean> kept <i> maximum <mean> kept <i> sum <s> log-sum <s> log-squares <s>
//   end <hex>                                      64-bit FNV-1a of every byte before this line
// Names are escaped: a byte of 0x20 or less, 0x7F or '\' is written \xNN. Means
// are the shortest text that reads back to the same double ("nan", "inf", "-inf"
// too); sums are exact (ExactSum::text). The same files give the same bytes, in
// whatever order and however split they were gathered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "envelope/band_envelope.h"

namespace psdbands {

inline constexpr int PARTIAL_FORMAT_VERSION = 1;
inline constexpr char PARTIAL_SUFFIX[] = ".partial";

struct EnvelopePartial {
    std::string units;  // of the PSD's values as --units gave them; empty: EU
    EnvelopeAccumulator statistics;
};

// Where a partial file is refused and why: line and column are 1-based, the
// column counting bytes within the line; line 0 for the file as a whole (it
// cannot be opened or read), what then naming the file itself.
struct PartialFault {
    long line;
    long column;
    std::string what;
};

// "path:line:column: what", or what alone for the file as a whole.
std::string partial_fault_text(const std::string& path, const PartialFault& fault);

// 64-bit FNV-1a of the bits of every band's centre and edges, in band order: two
// builds whose tables differ in any bit have different identities.
std::uint64_t band_table_identity();

// The text of the partial file.
std::string partial_text(const EnvelopePartial& partial);

// Reads what partial_text writes. Refused: another format or version, another
// band table, a file cut short or changed since it was written (the checksum),
// and any record out of place or out of range, with its line and column.
std::variant<EnvelopePartial, PartialFault> parse_partial(std::string_view text);

// parse_partial of the file at path, read in binary; a file that cannot be opened
// or read is a fault of the file as a whole giving the system's reason.
std::variant<EnvelopePartial, PartialFault> read_partial_file(const std::string& path);

// Merges from into into, unless their units differ: then returns false and leaves
// into as it was.
bool merge_partial(EnvelopePartial& into, const EnvelopePartial& from);

// "<path> holds PSD values in <units>^2/Hz, <first_path> in <first_units>^2/Hz;
// partials of different units are not merged" (EU for empty units); for an empty
// first_path, the units given by --units: "..., --units gives <first_units>^2/Hz; ...".
std::string different_units_text(const std::string& first_path, const std::string& first_units, const std::string& path,
                                 const std::string& units);

}  // namespace psdbands
