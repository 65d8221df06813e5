// The texts of an envelope's outputs from its statistics.
#include "picture/envelope_texts.h"

#include <memory>

#include "text/output_kinds.h"
#include "text/program_names.h"
#include "envelope/envelope_outputs.h"
#include "picture/envelope_picture.h"
#include "envelope/envelope_profiles.h"
#include "picture/svg_plot.h"

namespace psdbands {

EnvelopeTexts envelope_texts(const EnvelopeAccumulator& envelope, const std::string& units,
                             const std::optional<std::string>& title, const ProfileChoice& choice) {
    EnvelopeTexts texts;
    texts.bands = envelope.bands();
    const EnvelopeProfiles profiles =
        envelope_profiles(texts.bands, envelope.file_names(), units, title.value_or(""), choice);
    // On a refusal only bands and refusal are set; csv, svg and profile stay empty, so nothing is
    // written.
    if (!profiles.refusal.empty()) {
        texts.refusal = profiles.refusal;
        return texts;
    }
    // picture keeps a pointer to this vector, so it is held in a local that outlives the
    // build_envelope_picture call below.
    const std::vector<std::shared_ptr<const KeptFile>> drawn = envelope.drawn_files();
    // The fields follow EnvelopePictureInput's order: no captions yet, no levels, an empty levels
    // legend and no test profile.
    EnvelopePictureInput picture = {&texts.bands, &drawn, envelope.file_count(), title, units, {}, nullptr,
                                    "",           nullptr};
    if (envelope.left_out_count() > 0)
        picture.captions.push_back(left_out_caption(envelope.left_out_count(), envelope.left_out_names()));
    // The levels are drawn when they differ from the maximum and P95/50 drawn anyway.
    if (choice.margin_db != 0.0 || choice.statistic == EnvelopeStatistic::mean) {
        picture.levels = &profiles.levels.bands;
        picture.levels_legend = levels_legend(choice);
    }
    // This points into profiles, which lives until the function returns, after the picture is
    // built.
    if (profiles.test) picture.test_profile = &*profiles.test;
    texts.csv = envelope_csv(texts.bands);
    texts.svg = svg_made_by(ENVELOPE_PROGRAM_NAME, svg_text(build_envelope_picture(picture)));
    texts.profile = profiles.profile;
    if (profiles.test) {
        // The tail starts with "; " so it follows the run's own summary. It reads
        // *choice.breakpoints whenever a test profile was made.
        texts.test_profile = profiles.test_profile;
        texts.summary_tail = "; " + test_profile_summary(*profiles.test, *choice.breakpoints, choice, units);
    }
    texts.notes = profiles.notes;
    return texts;
}

}  // namespace psdbands
