// The files of a run over many files, each file once: a name that reaches a file
// named before it (./run.txt after run.txt, a link, a hard link) is dropped with a
// line saying so, so that no file counts twice.
#pragma once

#include <string>
#include <vector>

namespace psdbands {

// files in order, without those that the system says are a file named earlier
// (same device and index); "<program>: <repeat> is <first> named again; it is
// counted once" on standard error for each dropped. A name the system cannot
// tell is kept: opening it tells what is wrong.
std::vector<std::string> distinct_files(const char* program, const std::vector<std::string>& files);

}  // namespace psdbands
