// Listed inputs against the files named before them and the run's outputs.
#include "shell/listed_inputs.h"

#include "shell/program_io.h"
#include "core/messages.h"

namespace psdbands {

ListedInputs::ListedInputs(const char* program, const std::vector<std::string>& named, FilesNamed& files_named,
                           const std::vector<std::string>& outputs)
    : program_(program), named_(named), files_named_(files_named) {
    for (const std::string& output : outputs) {
        std::string end;
        // A chain of links that cannot be followed is refused when the output is written.
        const FileIdentity identity = final_path(output, end) == 0 ? identity_of_path(end) : FileIdentity{};
        outputs_.push_back({output, end, identity});
    }
}

ListedInputs::Verdict ListedInputs::judge(const std::string& path, const std::string& list_name, std::int64_t line) {
    const FileIdentity identity = identity_of_path(path);
    for (const Output& output : outputs_) {
        // A listed file that is not there is held by its name: the output written
        // there would be read by a later run of the same list.
        const bool named_alike =
            identity.state == FileState::absent && (same_entry(path, output.path) || same_entry(path, output.end));
        const Overlap overlap_of = named_alike ? Overlap::same : overlap(identity, output.identity);
        if (overlap_of == Overlap::apart) continue;
        say(program_,
            overlap_of == Overlap::same
                ? listed_output_replaces_input_text(list_name, line, output.path, path)
                : at_place_text(list_name, line, 1,
                                cannot_tell_text(output.path, path, unknown_error(identity, output.identity)) +
                                    "; nothing is written"));
        return Verdict::stop;
    }
    const auto named_count = static_cast<std::int64_t>(named_.size());
    const std::int64_t first = files_named_.earlier(identity, named_count + line);
    if (first < 0) return Verdict::read;
    say(program_, first < named_count ? at_place_text(list_name, line, 1,
                                                      named_again_text(path, named_[static_cast<std::size_t>(first)]))
                                      : listed_again_text(list_name, line, path, first - named_count));
    return Verdict::again;
}

}  // namespace psdbands
