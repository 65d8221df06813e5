// psdbands.units: a unit text read as the programs read --units, with the units of
// the PSD and the rms values it gives.
#include <string>

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "core/messages.h"
#include "core/psd_units.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

constexpr char UNITS_DOC[] = R"(units(text) -> Units

A unit read as every psdbands program reads --units: the amplitude unit of the
values, and the units a picture and a summary write from it.

Returns Units:
  amplitude  the unit rms values are in: 'g', 'm/s²'; a PSD's own unit given
             ('g^2/Hz', 'g²/Hz', 'g**2/Hz', 'EU2/Hz', '(m/s²)²/Hz') or a squared or
             rms one ('g^2', 'g rms') is read back to it;
  // clang-format off
  psd        the PSD's unit: 'g²/Hz', '(m/s²)²/Hz' (a compound unit in brackets);
  rms        'g rms', 'm/s² rms';
  // clang-format on
  note       what the programs say on standard error when the text was read back
             ("--units 'g^2/Hz' is read as the amplitude unit g: PSD in g²/Hz, rms
             in g rms", with 'units' for '--units'); '' when taken as given.

Raises ValueError for an empty text, which the programs refuse.)";

}  // namespace

// Units is a namedtuple whose four fields are filled in the order given at the return below.
void bind_units(py::module_& m) {
    py::object units_type = result_type(m, "Units", "amplitude psd rms note",
                                        "What psdbands.units gives: the amplitude unit and the units it gives.");
    m.def(
        "units",
        [units_type](const std::string& text) {
            // The empty text is refused here, before understood_units ever sees it.
            if (text.empty()) throw py::value_error("units must not be empty");
            const PsdUnits units = understood_units(text);
            // A note is made only when understood_units marks the text as read back to another
            // unit; 'units' is passed as the option's name, so the note speaks of 'units' rather
            // than '--units'.
            const std::string note =
                units.reread ? units_understood_text("units", text, units.amplitude) : std::string();
            // The PSD and rms units are both derived from the amplitude alone, so a text that is
            // read back, such as 'g^2/Hz', gives the same three units as 'g' given directly.
            return units_type(units.amplitude, psd_unit(units.amplitude), rms_unit(units.amplitude), note);
        },
        py::arg("text"), UNITS_DOC);
}

}  // namespace psdbands::python
