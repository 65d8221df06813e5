// The main of every program beside psdbands, around the program's own run: the
// standard descriptors held first, the command line parsed, the run or the answer
// (help, version, a mistake), and standard output written out last, whose failure
// is told once and ends the run with EXIT_WRITE_FAILED.
#pragma once

#include "shell/command_line.h"
#include "shell/program_io.h"

namespace psdbands {

// Writes answer.out to standard output and answer.err to standard error; returns
// answer.status.
int give_answer(const CommandLineAnswer& answer);

// Writes out standard output: status as it is, or, when standard output failed
// (now or earlier in the run; said once on standard error), the worse of status
// and EXIT_WRITE_FAILED.
int finish_program(const char* program, int status);

template <typename Options>
int program_main(const char* program, int argc, const char* const* argv,
                 ParsedCommandLine<Options> (*parse)(int, const char* const*), int (*run)(const Options&)) {
    hold_standard_descriptors();  // no output may take the place of a closed one
    const ParsedCommandLine<Options> parsed = parse(argc, argv);
    return finish_program(program, parsed.run ? run(parsed.options) : give_answer(parsed));
}

}  // namespace psdbands
