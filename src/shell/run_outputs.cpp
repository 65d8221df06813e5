// The checks an output passes before it is written, and the writing of a set of
// outputs through temporaries.
#include "shell/run_outputs.h"

#include <cerrno>
#include <cstdio>

#include "core/exit_status.h"
#include "text/output_kinds.h"
#include "shell/program_io.h"
#include "shell/temporary_file.h"
#include "core/messages.h"

namespace psdbands {

namespace {

// What the refusal of an output adds: the input not done, or the whole run not done.
std::string refused(const std::string& text, const OutputSource* source) {
    return source != nullptr ? not_done_text(text, source->path, source->done) : nothing_done_text(text);
}

// The first bytes of the file at path, enough to know an output by; false, with
// error_number set, when it cannot be read.
bool read_opening(const std::string& path, std::string& bytes, int& error_number) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error_number = errno;
        return false;
    }
    bytes.resize(opening_bytes());
    errno = 0;
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    const bool failed = std::ferror(file) != 0;
    error_number = failed ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    return !failed;
}

}  // namespace

RunOutputs::RunOutputs(const char* program, bool force, const std::vector<std::string>& inputs)
    : program_(program), force_(force), input_paths_(inputs) {
    for (const std::string& input : inputs) inputs_.push_back(identity_of_path(input));
}

std::string RunOutputs::clash(const std::string& path, const std::string& end, const FileIdentity& output,
                              const OutputSource* source, const char* what) const {
    if (source != nullptr) {
        const Overlap with_source = overlap(source->opened, output);
        if (with_source == Overlap::same) return replaces_input_text(source->path, path, source->done, what);
        if (with_source == Overlap::unknown)
            return refused(cannot_tell_text(path, source->path, unknown_error(source->opened, output)), source);
    }
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        // An input that is not there yet is held by its name: what this run wrote
        // there, a later run would read.
        const bool named_alike = inputs_[i].state == FileState::absent &&
                                 (same_entry(input_paths_[i], path) || same_entry(input_paths_[i], end));
        const Overlap with_input = named_alike ? Overlap::same : overlap(inputs_[i], output);
        if (with_input == Overlap::same) {
            return source != nullptr ? replaces_input_text(source->path, path, source->done, what, &input_paths_[i])
                                     : output_replaces_input_text(path, input_paths_[i]);
        }
        if (with_input == Overlap::unknown)
            return refused(cannot_tell_text(path, input_paths_[i], unknown_error(inputs_[i], output)), source);
    }
    for (const std::string& earlier : written_) {
        if (source != nullptr && same_entry(earlier, end))
            return earlier_output_text(path, what, source->path, source->done);
    }
    return "";
}

std::string RunOutputs::refusal_of(const std::string& path, const char* what, const OutputSource* source) const {
    std::string end;
    if (const int error_number = final_path(path, end); error_number != 0)
        return file_problem_text("cannot create", path, error_number);
    const FileIdentity output = identity_of_path(end);
    // Refused before any output of the set is written, rather than when its move fails.
    if (output.error_number == ENAMETOOLONG) return file_problem_text("cannot create", path, ENAMETOOLONG);
    std::string text = clash(path, end, output, source, what);
    if (!text.empty()) return text;
    if (output.state != FileState::present || output.type == FileType::other) return "";
    if (output.type == FileType::directory) return file_problem_text("cannot create", path, EISDIR);
    if (const int error_number = writable(end, output); error_number != 0)
        return file_problem_text("cannot create", path, error_number);
    if (force_) return "";
    std::string opening;
    int error_number = 0;
    if (!read_opening(end, opening, error_number) || !opens_as_output_of(program_, opening))
        return refused(not_replaced_text(path, program_, error_number), source);
    return "";
}

std::string RunOutputs::refusal(const std::string& path, const char* what, const OutputSource& source) const {
    return refusal_of(path, what, &source);
}

std::string RunOutputs::refusal(const std::string& path) const { return refusal_of(path, "output", nullptr); }

int RunOutputs::write(std::vector<OutputText> outputs) {
    struct Pending {
        const OutputText* output;
        std::string end;  // the name the temporary is moved to
        FileIdentity replaced;
        TemporaryFile temporary;
    };
    std::vector<Pending> pending;
    pending.reserve(outputs.size());
    // Removes the temporaries not yet moved, from the one at from on.
    const auto discard = [&pending](std::size_t from) {
        for (std::size_t k = from; k < pending.size(); ++k) remove_temporary(pending[k].temporary);
    };
    const auto give_up = [&](std::size_t from, const char* doing, const std::string& path, int error_number) {
        discard(from);
        say(program_, file_problem_text(doing, path, error_number));
    };

    for (OutputText& output : outputs) {
        Pending next{&output, {}, {}, {}};
        if (const int error_number = final_path(output.path, next.end); error_number != 0) {
            give_up(0, "cannot create", output.path, error_number);
            return EXIT_NOT_DONE;
        }
        next.replaced = identity_of_path(next.end);
        if (next.replaced.error_number == ENAMETOOLONG) {
            give_up(0, "cannot create", output.path, ENAMETOOLONG);
            return EXIT_NOT_DONE;
        }
        if (next.replaced.state == FileState::present && next.replaced.type == FileType::other) {
            // A device or a pipe has no folder entry to replace: written into.
            const OutputWrite written = write_output_file(program_, output.path, output.bytes);
            if (written == OutputWrite::written) continue;
            discard(0);
            return output_write_status(written);
        }
        for (const Pending& earlier : pending) {
            if (!same_entry(earlier.end, next.end)) continue;
            discard(0);
            say(program_, same_file_text(output.path, earlier.output->path));
            return EXIT_NOT_DONE;
        }
        pending.push_back(std::move(next));
        Pending& made = pending.back();
        if (const int error_number = create_temporary(made.end, made.temporary); error_number != 0) {
            pending.pop_back();
            give_up(0, "cannot create", output.path, error_number);
            return EXIT_NOT_DONE;
        }
        int error_number = write_temporary(made.temporary, output.bytes);
        FileIdentity written;
        if (error_number == 0) error_number = close_temporary(made.temporary, made.replaced, written);
        if (error_number != 0) {
            give_up(0, "cannot write", output.path, error_number);
            return EXIT_WRITE_FAILED;
        }
        output.bytes = std::string();  // written: its room is not needed again
    }

    if (pending.empty()) return EXIT_COMPLETE;
    const FolderLock lock(pending.front().end);
    // A signal that ends the run meanwhile takes effect once the set is moved.
    const SignalsHeld held;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        if (const int error_number = move_temporary(pending[k].temporary, pending[k].end); error_number != 0) {
            give_up(k, "cannot write", pending[k].output->path, error_number);
            return EXIT_WRITE_FAILED;
        }
        written_.push_back(pending[k].end);
    }
    return EXIT_COMPLETE;
}

}  // namespace psdbands
