// The windows a segment is weighted by before its transform, periodic (the
// length's first sample of the next period left out), in the forms the usual
// reference libraries of signal processing give them, so that spectra compare
// one for one with theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psdbands {

enum class WindowKind { hann, hamming, blackman, flattop, boxcar };

// The window a name gives ("hann", "hamming", "blackman", "flattop", "boxcar");
// false for any other.
bool window_named(const std::string& name, WindowKind& kind);

// "hann": the option's word. "Hann": the word of summaries and file comments.
const char* window_word(WindowKind kind);
const char* window_title(WindowKind kind);

// The window of length samples (length >= 1): the generalised cosine
// w[n] = sum_k (-1)^k a_k cos(2 pi k n / length), n = 0 .. length-1, of the
// kind's coefficients a_k; the boxcar is all ones.
std::vector<double> periodic_window(WindowKind kind, std::int64_t length);

}  // namespace psdbands
