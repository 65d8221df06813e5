// Partials read and merged in the order named, every refusal told.
#include "programs/envelope_merge.h"

#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "programs/envelope_run.h"

namespace psdbands {

namespace {

// "<path> holds <name>, as <earlier> does[ (as <earlier_name>)][, and <n> more
// names an earlier partial holds]: ..."
std::string same_names_text(const std::string& path, const std::string& name, const std::string& earlier,
                            const std::string& earlier_name, std::int64_t count) {
    std::string text = shown_name(path) + " holds " + shown_name(name) + ", as " + shown_name(earlier) + " does";
    if (earlier_name != name) text += " (as " + shown_name(earlier_name) + ")";
    if (count > 1)
        text += ", and " + std::to_string(count - 1) + (count == 2 ? " more name" : " more names") +
                " an earlier partial holds";
    return text + ": a file merged twice counts twice, so " + shown_name(path) +
           " is not merged; nothing is written (--allow-same-names merges different files that share a name)";
}

}  // namespace

bool merge_partials(const NextPath& next, const std::string& units, bool same_names_allowed, EnvelopePartial& merged) {
    bool whole = true;
    // Every file name merged, by its key: the partial that held it, and the name there.
    struct Holder {
        std::size_t partial;
        std::string name;
    };
    std::unordered_map<std::string, Holder> held_by;
    std::vector<std::string> partial_paths;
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
        const Holder* first_shared = nullptr;  // of the first name held before
        std::string shared;
        std::int64_t shared_count = 0;
        std::vector<std::string> keys;
        if (!same_names_allowed) {
            for (const std::string& name : partial.statistics.file_names()) {
                std::string key = file_name_key(name);
                const auto earlier = held_by.find(key);
                if (earlier != held_by.end() && shared_count++ == 0) {
                    shared = name;
                    first_shared = &earlier->second;
                }
                keys.push_back(std::move(key));
            }
        }
        if (first_shared != nullptr) {
            print_envelope_problem(
                same_names_text(path, shared, partial_paths[first_shared->partial], first_shared->name, shared_count));
            whole = false;
            continue;
        }
        if (!merge_partial(merged, partial)) {
            print_envelope_problem(different_units_text(units_from, merged.units, path, partial.units));
            whole = false;
            continue;
        }
        partial_paths.push_back(path);
        const std::vector<std::string>& names = partial.statistics.file_names();
        for (std::size_t k = 0; k < keys.size(); ++k)
            held_by.emplace(std::move(keys[k]), Holder{partial_paths.size() - 1, names[k]});
    }
    return whole;
}

}  // namespace psdbands
