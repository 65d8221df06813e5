// An rms value of a picture's summary line, in words.
#include "picture/rms_text.h"

#include "core/overall_rms.h"
#include "core/shown_number.h"

namespace psdbands {

void append_rms(std::string& text, const char* of, const std::optional<double>& rms,
                const std::string& units) {
    constexpr int RMS_DIGITS = 4;
    text += ", ";
    text += of;
    text += ' ';
    if (!rms) {
        text += RMS_UNDEFINED;
        return;
    }
    append_general(text, *rms, RMS_DIGITS);
    text += ' ';
    text += units;
    text += " rms";
}

}  // namespace psdbands
