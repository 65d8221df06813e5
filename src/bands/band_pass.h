// The two forms of the accumulation pass that accumulate_bands chooses between,
// named so that tests can run each one and compare them bit for bit.
#pragma once

namespace psdbands {

enum class BandPass {
    one_band_at_a_time,    // plain C++, any processor
    four_bands_at_a_time,   // AVX2, on x86-64 processors that have it
    eight_bands_at_a_time,  // AVX-512, on x86-64 processors that have it
};

// True when this build and this processor can run pass.
bool band_pass_available(BandPass pass);

// Clears band_totals and accumulates the spectrum into it with pass, which must
// be available; all passes give the same totals, bit for bit. accumulate_bands
// takes the widest available pass.
void accumulate_bands_by(BandPass pass);

}  // namespace psdbands
