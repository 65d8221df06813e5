// The answer to a command line, and the end of every run.
#include "shell/program_main.h"

#include <cstdio>

namespace psdbands {

int give_answer(const CommandLineAnswer& answer) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
}

int finish_program(const char* program, int status) {
    return standard_output_written(program) ? status : worse_status(status, EXIT_WRITE_FAILED);
}

}  // namespace psdbands
