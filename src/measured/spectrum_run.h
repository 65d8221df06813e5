// The one order in which a program says what became of a measured file and each
// of its spectra: the file's notes, then per spectrum its refusal, its notes,
// where reading stopped and what the stop rule left out; and the unit it is shown
// in. A run over many spectra (an overlay, an envelope) also leaves out, and
// names, each spectrum refused or whose reading stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "measured/measured_file.h"

namespace psdbands {

// Says one line on standard error, starting with the program's name; an empty
// line is said as nothing.
using SayLine = std::function<void(const std::string& line)>;

// Where and why reading stopped early (read_stop), or, where a partial envelope's
// first line stopped it, that it is a partial to merge; empty when read whole.
std::string read_stop_text(const MeasuredFile& file);

// A spectrum's lines after its refusal, in order: its notes, where reading
// stopped, what the stop rule leaves out (the empty ones left out).
std::vector<std::string> spectrum_notes(const MeasuredFile& file);

// EXIT_COMPLETE when the report is made from the whole file, else EXIT_PARTIAL_INPUT.
int spectrum_status(const MeasuredFile& file);

// Of a spectrum that outputs of its own are made for (psdbands-plot beside each
// file, psdbands-check): says input's notes, then for each spectrum its refusal
// (EXIT_NOT_DONE), or calls outputs_refusal (why its outputs may not be written,
// or "") and then, with none, says its notes and calls use with the unit it is
// shown in (given, else the file's, else DEFAULT_UNITS). Returns the worst status
// of the spectra: use's, or spectrum_status where use gives EXIT_COMPLETE.
int run_each_spectrum(const MeasuredInput& input, const std::string& given_units, const SayLine& say,
                      const std::function<std::string(const MeasuredFile&)>& outputs_refusal,
                      const std::function<int(const MeasuredFile&, const std::string& units)>& use);

// The spectra joined into one output (an overlay, an envelope; joined names it in
// the messages): each one refused or whose reading stopped is said, named and left
// out; the others are used.
class JoinedSpectra {
  public:
    // left_out, when given, is told each spectrum or file left out, as it is.
    JoinedSpectra(SayLine say, const char* joined, std::function<void(const std::string& shown)> left_out = {});

    // A file that could not be opened (error_number): said and left out.
    void not_opened(const std::string& path, int error_number);
    // Says input's notes, then takes each of its spectra in order: use is called
    // with the name shown (a record's title, or path) for each one used.
    void take(const std::string& path, const MeasuredInput& input,
              const std::function<void(const std::string& shown, const MeasuredFile& file)>& use);

    // The unit the spectra used agree on, empty when they name none or differ;
    // their disagreement is said. For a run not given --units.
    std::string agreed_units() const;
    // The names left out, in order.
    const std::vector<std::string>& left_out() const { return left_out_; }
    // The worst status of what happened to the files and spectra.
    int status() const { return status_; }

  private:
    void leave_out(const std::string& shown, int why);

    SayLine say_;
    const char* joined_;
    std::function<void(const std::string&)> tell_left_out_;
    std::vector<std::string> left_out_;
    NamedUnits named_;
    int status_;
};

}  // namespace psdbands
