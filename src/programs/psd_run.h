// psdbands-psd's run: each time history read block by block, each channel's PSD
// computed as it comes, and each group's PSD files written as one set.
#pragma once

#include <string>

#include "programs/psd_options.h"
#include "psd/welch.h"

namespace psdbands {

// The text of one PSD file: the comment lines that state how it was computed,
// the header "Frequency (Hz),PSD (<unit>)" and a line per frequency, each number
// in the shortest text that reads back as the same double.
struct PsdFileText {
    std::string source;   // "run.wav", "run.uff#2"
    std::string channel;  // its name; may be empty
    std::string units;    // the amplitude unit; "EU" when none is known
};
std::string psd_file_text(const PsdFileText& about, const Welch& welch);

// Computes what options ask for, says each PSD written and its summary on
// standard output and each problem on standard error; returns the run's status.
int run_psd(const PsdOptions& options);

}  // namespace psdbands
