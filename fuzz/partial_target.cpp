// libFuzzer target: arbitrary bytes as a partial envelope, read twice: as they
// stand, and sealed (an end record with their checksum added), so that the
// reader's record checks are reached and not only its checksum. Checks that hold
// for every text: a fault stands on a line of the text (or the one after its last
// line end) and a column of at least 1, and its message is one line of printable
// characters; a partial taken writes a text that reads back to the same text, has
// bands whose statistics can be worked out, and merges with itself into a partial
// that also writes and reads back; every file name it holds is found again by its
// key, before the merge and after. Any failed check aborts, which the fuzzer
// reports as a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/hex_bytes.h"
#include "envelope/envelope_partial.h"
#include "fuzz_check.h"

namespace {

using namespace psdbands;

using fuzz::check;

// text with an end record holding the checksum of its bytes, as the writer seals it.
std::string sealed(std::string_view text) { return std::string(text) + "end " + hex16(fnv1a(text)) + "\n"; }

void check_fault(std::string_view text, const PartialFault& fault) {
    long lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    check(fault.line >= 1 && fault.line <= lines + 1, "the fault's line is a line of the text, or the one after");
    check(fault.column >= 1, "the fault's column counts from 1");
    check(!fault.what.empty(), "a fault says what is wrong");
    fuzz::check_one_printable_line(partial_fault_text("p.partial", fault),
                                   "a fault's text is one line of printable characters");
}

// A partial written and read back writes the same text again.
void check_round_trip(const EnvelopePartial& partial) {
    const std::string text = partial_text(partial);
    const std::variant<EnvelopePartial, PartialFault> again = parse_partial(text);
    check(std::holds_alternative<EnvelopePartial>(again), "a partial's own text is read back");
    check(partial_text(std::get<EnvelopePartial>(again)) == text, "a partial read back writes the same text");
}

void read_and_check(std::string_view text) {
    std::variant<EnvelopePartial, PartialFault> read = parse_partial(text);
    if (const PartialFault* fault = std::get_if<PartialFault>(&read)) {
        check_fault(text, *fault);
        return;
    }
    EnvelopePartial& partial = std::get<EnvelopePartial>(read);
    check_round_trip(partial);
    partial.statistics.bands();
    const auto check_names = [&partial] {
        for (const std::string& name : partial.statistics.file_names()) {
            const std::string key = file_name_key(name);
            check(file_name_key(key) == key, "a name's key is its own key");
            check(partial.statistics.holds_file_named(name), "every file a partial holds is found by its name");
        }
    };
    check_names();
    check(merge_partial(partial, partial), "a partial merges with itself");
    check_round_trip(partial);
    check_names();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    read_and_check(text);
    read_and_check(sealed(text));
    return 0;
}
