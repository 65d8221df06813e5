// The three texts of an envelope's outputs from its statistics.
#include "envelope/envelope_texts.h"

#include <memory>

#include "cli/output_kinds.h"
#include "envelope/envelope_options.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_picture.h"
#include "picture/svg_plot.h"

namespace psdbands {

EnvelopeTexts envelope_texts(const EnvelopeAccumulator& envelope, const std::string& units,
                             const std::optional<std::string>& title) {
    EnvelopeTexts texts;
    texts.bands = envelope.bands();
    const std::vector<std::shared_ptr<const KeptFile>> drawn = envelope.drawn_files();
    EnvelopePictureInput picture = {&texts.bands, &drawn, envelope.file_count(), title, units, {}};
    if (envelope.left_out_count() > 0)
        picture.captions.push_back(left_out_caption(envelope.left_out_count(), envelope.left_out_names()));
    texts.csv = envelope_csv(texts.bands);
    texts.svg = svg_made_by(ENVELOPE_PROGRAM.name, svg_text(build_envelope_picture(picture)));
    texts.profile = envelope_profile(texts.bands, envelope.file_names(), units, title.value_or(""));
    return texts;
}

}  // namespace psdbands
