// Partials read and merged in the order named, every refusal told.
#include "programs/envelope_merge.h"

#include <variant>

#include "programs/envelope_run.h"

namespace psdbands {

bool merge_partials(const NextPath& next, const std::string& units, EnvelopePartial& merged) {
    bool whole = true;
    // Where the units come from, for the message of a partial whose units differ:
    // "" for --units, else the first partial read.
    bool units_set = !units.empty();
    std::string units_from;
    merged.units = units;
    std::string path;
    while (next(path)) {
        std::variant<EnvelopePartial, PartialFault> read = read_partial_file(path);
        if (const PartialFault* fault = std::get_if<PartialFault>(&read)) {
            print_envelope_problem(partial_fault_text(path, *fault));
            whole = false;
            continue;
        }
        const EnvelopePartial& partial = std::get<EnvelopePartial>(read);
        if (!units_set) {
            units_set = true;
            units_from = path;
            merged.units = partial.units;
        }
        if (!merge_partial(merged, partial)) {
            print_envelope_problem(different_units_text(units_from, merged.units, path, partial.units));
            whole = false;
        }
    }
    return whole;
}

}  // namespace psdbands
