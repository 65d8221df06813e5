// Sums every point of the spectrum into the band that holds its frequency, then
// hands each band with points, up to the band of the last point read, to the report.
#include "bands/band_averaging.h"

#include <cstdint>
#include <initializer_list>

#include "bands/band_pass.h"
#include "report/band_report.h"
#include "spectrum/spectrum.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PSDBANDS_SIMD_PASSES 1
// glibc's header for the processor features it found; clang cannot read it as
// C++ (it uses C's _Bool), so clang builds ask the processor themselves.
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#define PSDBANDS_CPU_FEATURES_FROM_LIBC 1
#endif
#else
#define PSDBANDS_SIMD_PASSES 0
#endif

namespace psdbands {

BandTotals band_totals;

namespace {

void clear_band_totals() {
    for (int band = 1; band <= BAND_COUNT; ++band) {
        band_totals.psd_sum[band] = 0.0;
        band_totals.psd_count[band] = 0;
    }
}

// Both forms below are the plain pass: points in file order, so each band's sum
// rounds in the order its points were read, and every band tested for every point.
// The bands are disjoint, so a point lands in one band at most. A NaN or infinite
// frequency, or one outside lower_edge[1]..upper_edge[BAND_COUNT], lands in none.
//
// Both add to a band that misses the point a zero instead of skipping it, which
// gives back every running sum unchanged: finite, infinite and NaN sums alike (a
// sum comes out of an addition, so it is never a signalling NaN), and a sum is
// never -0.0 for +0.0 to turn into +0.0: it starts at +0.0, and in round-to-nearest
// an addition gives -0.0 only when both operands are -0.0.

void accumulate_one_band_at_a_time() {
    for (std::int32_t point = 0; point < spectrum.point_count; ++point) {
        const double f = spectrum.frequency[point];
        const double p = spectrum.psd[point];
        for (int band = 1; band <= BAND_COUNT; ++band) {
            // Both comparisons always run (& rather than &&), so the loop has no branch.
            const bool inside =
                (f >= band_table.lower_edge[band]) & (f < band_table.upper_edge[band]);
            band_totals.psd_sum[band] += inside ? p : 0.0;
            band_totals.psd_count[band] += inside ? 1 : 0;
        }
    }
}

#if PSDBANDS_SIMD_PASSES

// Band 1 + lanes * g + lane sits in that lane of group g. A comparison that holds
// sets its lane to all ones (AVX2) or its mask bit (AVX-512).

constexpr int AVX2_LANES = 4;  // doubles in a 256-bit register
constexpr int AVX2_GROUPS = BAND_COUNT / AVX2_LANES;
static_assert(BAND_COUNT % AVX2_LANES == 0, "the bands fill whole groups of four");

// The sums and counts live in memory, 19 groups being more than the 16 registers.
// An all-ones lane keeps p as a mask and is -1 as an integer, so the counts are
// kept negated.
__attribute__((target("avx2"))) void accumulate_four_bands_at_a_time() {
    __m256d lower[AVX2_GROUPS];
    __m256d upper[AVX2_GROUPS];
    __m256d sums[AVX2_GROUPS];
    __m256i minus_counts[AVX2_GROUPS];
    for (int g = 0; g < AVX2_GROUPS; ++g) {
        lower[g] = _mm256_loadu_pd(&band_table.lower_edge[1 + AVX2_LANES * g]);
        upper[g] = _mm256_loadu_pd(&band_table.upper_edge[1 + AVX2_LANES * g]);
        sums[g] = _mm256_setzero_pd();
        minus_counts[g] = _mm256_setzero_si256();
    }
    for (std::int32_t point = 0; point < spectrum.point_count; ++point) {
        const __m256d f = _mm256_set1_pd(spectrum.frequency[point]);
        const __m256d p = _mm256_set1_pd(spectrum.psd[point]);
#pragma GCC unroll 19
        for (int g = 0; g < AVX2_GROUPS; ++g) {
            // Ordered comparisons: false for a NaN frequency, like >= and <.
            const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(f, lower[g], _CMP_GE_OQ),
                                                 _mm256_cmp_pd(f, upper[g], _CMP_LT_OQ));
            sums[g] = _mm256_add_pd(sums[g], _mm256_and_pd(inside, p));
            minus_counts[g] = _mm256_add_epi64(minus_counts[g], _mm256_castpd_si256(inside));
        }
    }
    for (int g = 0; g < AVX2_GROUPS; ++g) {
        _mm256_storeu_pd(&band_totals.psd_sum[1 + AVX2_LANES * g], sums[g]);
        alignas(32) std::int64_t minus[AVX2_LANES];
        _mm256_store_si256(reinterpret_cast<__m256i*>(minus), minus_counts[g]);
        for (int lane = 0; lane < AVX2_LANES; ++lane)  // at most MAX_POINTS: fits 32 bits
            band_totals.psd_count[1 + AVX2_LANES * g + lane] = static_cast<std::int32_t>(-minus[lane]);
    }
}

constexpr int AVX512_LANES = 8;  // doubles in a 512-bit register
constexpr int AVX512_GROUPS = (BAND_COUNT + AVX512_LANES - 1) / AVX512_LANES;
constexpr int AVX512_LAST_LANES = BAND_COUNT - AVX512_LANES * (AVX512_GROUPS - 1);
static_assert(1 + AVX512_LANES * AVX512_GROUPS <= BAND_TABLE_ROOM,
              "the last group's unused lanes still read inside the table");

// 10 groups of sums and counts fit the 32 registers, so the pass touches no memory
// but the edges. A masked addition leaves the lanes outside its mask as they were:
// the conditional add itself. The last group's unused lanes are masked off.
__attribute__((target("avx512f"))) void accumulate_eight_bands_at_a_time() {
    __m512d sums[AVX512_GROUPS];
    __m512i counts[AVX512_GROUPS];
    for (int g = 0; g < AVX512_GROUPS; ++g) {
        sums[g] = _mm512_setzero_pd();
        counts[g] = _mm512_setzero_si512();
    }
    const __m512i one = _mm512_set1_epi64(1);
    for (std::int32_t point = 0; point < spectrum.point_count; ++point) {
        const __m512d f = _mm512_set1_pd(spectrum.frequency[point]);
        const __m512d p = _mm512_set1_pd(spectrum.psd[point]);
#pragma GCC unroll 10
        for (int g = 0; g < AVX512_GROUPS; ++g) {
            const __mmask8 lanes =
                g + 1 < AVX512_GROUPS ? 0xFF : static_cast<__mmask8>((1u << AVX512_LAST_LANES) - 1);
            const double* const lower = &band_table.lower_edge[1 + AVX512_LANES * g];
            const double* const upper = &band_table.upper_edge[1 + AVX512_LANES * g];
            __mmask8 inside = _mm512_mask_cmp_pd_mask(lanes, f, _mm512_loadu_pd(lower), _CMP_GE_OQ);
            inside = _mm512_mask_cmp_pd_mask(inside, f, _mm512_loadu_pd(upper), _CMP_LT_OQ);
            sums[g] = _mm512_mask_add_pd(sums[g], inside, sums[g], p);
            counts[g] = _mm512_mask_add_epi64(counts[g], inside, counts[g], one);
        }
    }
    for (int g = 0; g < AVX512_GROUPS; ++g) {
        alignas(64) double sum[AVX512_LANES];
        alignas(64) std::int64_t count[AVX512_LANES];
        _mm512_store_pd(sum, sums[g]);
        _mm512_store_si512(count, counts[g]);
        for (int lane = 0; lane < AVX512_LANES && AVX512_LANES * g + lane < BAND_COUNT; ++lane) {
            band_totals.psd_sum[1 + AVX512_LANES * g + lane] = sum[lane];
            band_totals.psd_count[1 + AVX512_LANES * g + lane] = static_cast<std::int32_t>(count[lane]);
        }
    }
}

#endif

}  // namespace

bool band_pass_available(BandPass pass) {
    switch (pass) {
    case BandPass::one_band_at_a_time:
        return true;
#if PSDBANDS_SIMD_PASSES && PSDBANDS_CPU_FEATURES_FROM_LIBC
    // The C library has asked the processor while starting the process; asking
    // it again takes CPUID instructions, which are slow under virtualisation.
    case BandPass::four_bands_at_a_time:
        return CPU_FEATURE_ACTIVE(AVX2);
    case BandPass::eight_bands_at_a_time:
        return CPU_FEATURE_ACTIVE(AVX512F);
#elif PSDBANDS_SIMD_PASSES
    case BandPass::four_bands_at_a_time:
        return __builtin_cpu_supports("avx2");
    case BandPass::eight_bands_at_a_time:
        return __builtin_cpu_supports("avx512f");
#else
    case BandPass::four_bands_at_a_time:
    case BandPass::eight_bands_at_a_time:
        return false;
#endif
    }
    return false;
}

void accumulate_bands_by(BandPass pass) {
    clear_band_totals();
    switch (pass) {
#if PSDBANDS_SIMD_PASSES
    case BandPass::eight_bands_at_a_time:
        accumulate_eight_bands_at_a_time();
        return;
    case BandPass::four_bands_at_a_time:
        accumulate_four_bands_at_a_time();
        return;
#else
    case BandPass::eight_bands_at_a_time:
    case BandPass::four_bands_at_a_time:
#endif
    case BandPass::one_band_at_a_time:
        accumulate_one_band_at_a_time();
        return;
    }
}

void accumulate_bands() {
    for (const BandPass pass : {BandPass::eight_bands_at_a_time, BandPass::four_bands_at_a_time}) {
        if (band_pass_available(pass)) {
            accumulate_bands_by(pass);
            return;
        }
    }
    accumulate_bands_by(BandPass::one_band_at_a_time);
}

int collect_reported_bands(ReportedBand* out) {
    if (spectrum.point_count <= 0) return 0;
    // Bands above the one holding the last point read are not reported, whatever
    // they hold: with frequencies in ascending order that removes nothing. A lower
    // edge equal to f_last does not stop.
    const double f_last = spectrum.frequency[spectrum.point_count - 1];
    int reported = 0;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        if (band_table.lower_edge[band] > f_last) break;
        const std::int32_t count = band_totals.psd_count[band];
        if (count >= 1) {
            const double mean = band_totals.psd_sum[band] / static_cast<double>(count);
            out[reported++] = {band, band_table.centre[band], band_table.lower_edge[band],
                               band_table.upper_edge[band], mean};
        }
    }
    return reported;
}

void write_band_report() {
    ReportedBand bands[BAND_COUNT];
    const int reported = collect_reported_bands(bands);
    for (int b = 0; b < reported; ++b) write_band_line(bands[b].centre, bands[b].mean);
}

}  // namespace psdbands
