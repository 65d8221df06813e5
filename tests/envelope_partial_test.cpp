// Partial envelopes: the same files split into any number of partials, written,
// read back and merged in any order give the bytes of one run (the CSV, the
// profile, the picture and the partial itself); and every partial file that is
// not whole, not this format or not these bands is refused with its place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "envelope/band_envelope.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_partial.h"
#include "picture/envelope_picture.h"
#include "picture/envelope_texts.h"
#include "partial_edits.h"
#include "picture/svg_plot.h"
#include "test_support.h"

namespace psdbands {
namespace {

struct SyntheticFile {
    std::string name;
    std::vector<ReportedBand> bands;  // empty with left_out: a file left out
    bool left_out = false;
};

// count files with runs of bands from random first to last bands, means on a
// coarse grid so that equal maxima and minima are common, now and then a zero, a
// negative, an infinity or a NaN; names repeat now and then (the same name in two
// folders), and a few files are left out.
std::vector<SyntheticFile> synthetic_files(int count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> band(1, BAND_COUNT);
    std::uniform_int_distribution<int> level(1, 12);
    std::uniform_int_distribution<int> rare(0, 400);
    const BandTable& table = twelfth_octave_bands();
    std::vector<SyntheticFile> files;
    for (int i = 0; i < count; ++i) {
        SyntheticFile f;
        f.name = "run" + std::to_string(i % 10 == 9 ? i - 1 : i) + ".txt";
        f.left_out = i % 37 == 5;
        int first = band(random);
        int last = band(random);
        if (first > last) std::swap(first, last);
        for (int b = first; b <= last && !f.left_out; ++b) {
            double mean = 1e-3 * level(random) / 4.0;
            switch (rare(random)) {
            case 0: mean = 0.0; break;
            case 1: mean = -mean; break;
            case 2: mean = std::numeric_limits<double>::infinity(); break;
            case 3: mean = std::numeric_limits<double>::quiet_NaN(); break;
            default: break;
            }
            f.bands.push_back({b, table.centre[b], table.lower_edge[b], table.upper_edge[b], mean});
        }
        files.push_back(f);
    }
    return files;
}

void add(EnvelopeAccumulator& envelope, const SyntheticFile& f) {
    if (f.left_out) {
        envelope.add_left_out(f.name);
    } else {
        envelope.add_file(f.name, f.bands);
    }
}

// Every text written from an envelope: CSV, picture, profile and partial.
std::string outputs_of(const EnvelopePartial& partial) {
    const EnvelopeTexts texts = envelope_texts(partial.statistics, partial.units, std::nullopt, {});
    return texts.csv + "\n--\n" + texts.svg + "\n--\n" + texts.profile + "\n--\n" + partial_text(partial);
}

EnvelopePartial read_back(const std::string& text) {
    std::variant<EnvelopePartial, PartialFault> read = parse_partial(text);
    if (const PartialFault* fault = std::get_if<PartialFault>(&read)) {
        ADD_FAILURE() << partial_fault_text("partial", *fault);
        return {};
    }
    return std::move(std::get<EnvelopePartial>(read));
}

TEST(EnvelopePartial, AnySplitAndMergeOrderGivesTheBytesOfOneRun) {
    const std::vector<SyntheticFile> files = synthetic_files(300, 42);
    EnvelopePartial one_run{"g", {}};
    for (const SyntheticFile& f : files) add(one_run.statistics, f);
    const std::string expected = outputs_of(one_run);
    ASSERT_NE(expected.find("Band means of"), std::string::npos);

    const struct Split {
        const char* name;
        std::size_t parts;
        bool tree;  // merged pairwise, as a reduction does, rather than one after another
    } splits[] = {
        // clang-format off
        {"one partial",           1,            false},
        {"two partials",          2,            false},
        {"seven partials",        7,            false},
        {"seven, pairwise",       7,            true},
        {"one file per partial",  files.size(), false},
        // clang-format on
        {"one file each, pairwise", files.size(), true},
    };
    std::mt19937_64 random(5);
    for (const Split& split : splits) {
        // Files dealt to the partials at random, in a random order each.
        std::vector<EnvelopePartial> partials(split.parts, EnvelopePartial{"g", {}});
        std::vector<std::size_t> order(files.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t part = split.parts == files.size() ? k : random() % split.parts;
            add(partials[part].statistics, files[order[k]]);
        }
        // Each written and read back, then merged in a random order.
        std::vector<EnvelopePartial> read;
        for (const EnvelopePartial& p : partials) read.push_back(read_back(partial_text(p)));
        std::shuffle(read.begin(), read.end(), random);
        while (read.size() > 1) {
            std::vector<EnvelopePartial> next;
            if (split.tree) {
                for (std::size_t i = 0; i + 1 < read.size(); i += 2) {
                    ASSERT_TRUE(merge_partial(read[i], read[i + 1]));
                    next.push_back(std::move(read[i]));
                }
                if (read.size() % 2 == 1) next.push_back(std::move(read.back()));
            } else {
                ASSERT_TRUE(merge_partial(read[0], read.back()));
                read.pop_back();
                continue;
            }
            read = std::move(next);
        }
        EXPECT_EQ(outputs_of(read[0]), expected) << split.name;
    }
}

// A small envelope draws every file; a large one the extremes' files and the
// sample, and says so. Either way the bytes of one run.
TEST(EnvelopePartial, PictureDrawsABoundedSetOfFiles) {
    const struct Case {
        int files;
        bool every_file;
    } cases[] = {{50, true}, {static_cast<int>(SAMPLED_FILES), true}, {2000, false}};
    for (const Case& c : cases) {
        EnvelopeAccumulator envelope;
        for (const SyntheticFile& f : synthetic_files(c.files, 9)) add(envelope, f);
        const std::vector<std::shared_ptr<const KeptFile>> drawn = envelope.drawn_files();
        EXPECT_LE(drawn.size(), SAMPLED_FILES + 2 * BAND_COUNT) << c.files;
        if (c.every_file) {
            EXPECT_EQ(drawn.size(), static_cast<std::size_t>(envelope.file_count()));
        }
        const std::vector<BandEnvelope> bands = envelope.bands();
        const EnvelopePictureInput input = {&bands, &drawn, envelope.file_count(), std::nullopt, "", {}, nullptr,
                                            "",     nullptr};
        const std::string svg = svg_text(build_envelope_picture(input));
        EXPECT_EQ(svg.find("Drawn faint: the files that hold") != std::string::npos, !c.every_file) << c.files;
        EXPECT_EQ(svg.find("Band means of each file") != std::string::npos, c.every_file) << c.files;
        // Every band's maximum file is among those drawn.
        for (const BandEnvelope& b : bands) {
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const auto& f) {
                return f->name == b.maximum_file;
            })) << b.band;
        }
    }
}

using test::replaced;
using test::resealed;

// Three files worked by hand, in g: band 29 means 2, 2, 4; band 37 0.25, 1, 0.5.
EnvelopePartial small_partial() {
    const BandTable& table = twelfth_octave_bands();
    const auto band = [&](int b, double mean) {
        return ReportedBand{b, table.centre[b], table.lower_edge[b], table.upper_edge[b], mean};
    };
    EnvelopePartial partial{"g", {}};
    partial.statistics.add_file("run1.txt", {band(29, 2.0), band(37, 0.25)});
    partial.statistics.add_file("run 2.txt", {band(29, 2.0), band(37, 1.0)});
    partial.statistics.add_file("run3.txt", {band(29, 4.0), band(37, 0.5)});
    partial.statistics.add_left_out("gone.txt");
    return partial;
}

TEST(EnvelopePartial, TextOfThreeFiles) {
    const std::string text = partial_text(small_partial());
    const std::size_t kept = text.find("kept 3\n");
    ASSERT_NE(kept, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, text.find("band-table")), "psdbands-envelope partial 1\n");
    EXPECT_EQ(text.substr(text.find("units"), kept - text.find("units")), "units g\n"
                                                                          "files 3\n"
                                                                          "file run\\x202.txt\n"
                                                                          "file run1.txt\n"
                                                                          "file run3.txt\n"
                                                                          "left-out 1 1\n"
                                                                          "left-out-file gone.txt\n");
    // 2 + 2 + 4 = 8 = 1p3; log10 2 twice and log10 4 sum to exactly 4·log10 2
    // only in real numbers, so the log sums are long.
    EXPECT_NE(text.find("kept-file run\\x202.txt sampled 1 bands 29:2 37:1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("band 29 files 3 nan 0 +inf 0 -inf 0 no-log 0 minimum 2 kept 0 maximum 4 kept 2 sum 1p3 "),
              std::string::npos)
        << text;
    EXPECT_EQ(outputs_of(read_back(text)), outputs_of(small_partial()));
}

TEST(EnvelopePartial, RefusesWhatIsNotAWholePartialOfTheseBands) {
    const std::string good = partial_text(small_partial());
    const long lines = static_cast<long>(std::count(good.begin(), good.end(), '\n'));
    const std::size_t band_29 = good.find("\nband 29") + 1;
    const std::size_t band_37 = good.find("\nband 37") + 1;
    const std::size_t end = good.find("\nend ") + 1;
    const std::string swapped = good.substr(0, band_29) + good.substr(band_37, end - band_37) +
                                good.substr(band_29, band_37 - band_29) + good.substr(end);
    const struct Case {
        const char* name;
        std::string text;
        long line, column;
        const char* what;  // the start of the reason
    } cases[] = {
        // clang-format off
        {"empty",              "", 1, 1, "not a partial envelope: it starts with ''"},
        {"a CSV",              "band,centre,lower\n", 1, 1, "not a partial envelope: it starts with 'band,centre,lower'"},
        {"a later version",    replaced(good, "partial 1\n", "partial 2\n"), 1, 27,
         // clang-format on
         "partial format '2'; this psdbands-envelope reads format 1"},
        // clang-format off
        {"cut mid-line",       good.substr(0, good.find("file run1") + 6), 6, 7, "the file ends without its 'end' record"},
        {"cut after a line",   good.substr(0, good.find("\nbands ") + 1), lines - 3, 1, "the file ends without its 'end' record"},
        {"no last line end",   good.substr(0, good.size() - 1), lines, 21, "the file ends without its 'end' record"},
        {"a byte changed",     replaced(good, "run3.txt", "run4.txt"), lines, 5, "checksum '"},
        {"other bands",        resealed(replaced(good, "one-twelfth-octave 76 ", "one-twelfth-octave 77 ")), 2, 12,
         // clang-format on
         "band table 'one-twelfth-octave' '77' '"},
        {"a count that is not", resealed(replaced(good, "files 3\n", "files three\n")), 4, 7, "'three' is not a count"},
        {"a record missing", resealed(replaced(good, "left-out 1 1\nleft-out-file gone.txt\n", "")), 8, 1,
         "'kept' where the record 'left-out' is due"},
        // clang-format off
        {"two spaces",         resealed(replaced(good, "units g", "units  g")), 3, 7, "two spaces"},
        {"a bad escape",       resealed(replaced(good, "run\\x202", "run\\x412")), 5, 9, "a '\\' in a name"},
        // clang-format on
        {"maximum not its file's", resealed(replaced(good, "maximum 4 kept 2", "maximum 4 kept 1")), lines - 2, 71,
         "maximum 4 is not the mean of kept file 1 in band 29"},
        {"more files than listed", resealed(replaced(good, "band 29 files 3 ", "band 29 files 4 ")), lines - 2, 15,
         "files 4 lies outside 1 to the 3 files of the partial"},
        {"a sum that is not", resealed(replaced(good, "sum 1p3", "sum 1.5")), lines - 2, 84,
         "'1.5' is not an exact sum"},
        {"bands out of order", resealed(swapped), lines - 1, 6, "band 29 does not rise above band 37"},
        {"a record too many", resealed(replaced(good, "\nend ", "\nextra\nend ")), lines, 1,
         "'extra' after the last band"},
    };
    for (const Case& c : cases) {
        const std::variant<EnvelopePartial, PartialFault> read = parse_partial(c.text);
        const PartialFault* fault = std::get_if<PartialFault>(&read);
        ASSERT_NE(fault, nullptr) << c.name;
        EXPECT_EQ(fault->line, c.line) << c.name << ": " << fault->what;
        EXPECT_EQ(fault->column, c.column) << c.name << ": " << fault->what;
        EXPECT_EQ(fault->what.rfind(c.what, 0), 0u) << c.name << ": " << fault->what;
    }
}

// Bytes changed by hand and sealed again: each partial is refused at a place
// within the text, or read into statistics that write and read back alike.
TEST(EnvelopePartial, ChangedBytesAreRefusedOrReadWhole) {
    const std::string good = partial_text(small_partial());
    const long lines = static_cast<long>(std::count(good.begin(), good.end(), '\n'));
    const char bytes[] = {'0', '9', ' ', '\n', '-', ':', 'p', 'x', '\\', '\0'};
    std::mt19937_64 random(3);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string changed = good;
        const std::size_t at = random() % good.rfind("end ");
        changed[at] = bytes[random() % sizeof bytes];
        if (round % 3 == 0) changed.erase(random() % good.rfind("end "), 1);
        const std::string text = resealed(changed);
        const std::variant<EnvelopePartial, PartialFault> read = parse_partial(text);
        if (const PartialFault* fault = std::get_if<PartialFault>(&read)) {
            ++refused;
            EXPECT_GE(fault->line, 1) << text;
            EXPECT_LE(fault->line, lines + 1) << text;
            EXPECT_GE(fault->column, 1) << text;
            continue;
        }
        const EnvelopePartial& partial = std::get<EnvelopePartial>(read);
        const std::string again = partial_text(partial);
        EXPECT_EQ(partial_text(read_back(again)), again) << text;
        EXPECT_NO_THROW(partial.statistics.bands()) << text;
    }
    EXPECT_GT(refused, 1000);
}

TEST(EnvelopePartial, FilesAndUnitsRefused) {
    test::TempFolder folder;
    ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0755), 0);
    const struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"gone.partial", "cannot open gone.partial: No such file or directory"},
        {"folder", "cannot open folder: Is a directory"},
    };
    for (const Case& c : cases) {
        const std::variant<EnvelopePartial, PartialFault> read = read_partial_file(folder.file(c.path));
        const PartialFault* fault = std::get_if<PartialFault>(&read);
        ASSERT_NE(fault, nullptr) << c.path;
        EXPECT_EQ(partial_fault_text(c.path, *fault), replaced(c.text, std::string(c.path), folder.file(c.path)));
    }
    folder.write("a.partial", partial_text(small_partial()));
    const std::variant<EnvelopePartial, PartialFault> read = read_partial_file(folder.file("a.partial"));
    ASSERT_TRUE(std::holds_alternative<EnvelopePartial>(read));

    EnvelopePartial in_g = small_partial();
    EnvelopePartial in_eu = small_partial();
    in_eu.units = "";
    const std::string before = partial_text(in_g);
    EXPECT_FALSE(merge_partial(in_g, in_eu));
    EXPECT_EQ(partial_text(in_g), before);
    EXPECT_EQ(different_units_text("a.partial", "g", "b.partial", ""),
              "b.partial holds PSD values in EU^2/Hz, a.partial in g^2/Hz; partials of different units are not merged");
    // A partial merged with itself counts its files twice, as naming them twice would.
    EnvelopePartial twice = small_partial();
    ASSERT_TRUE(merge_partial(twice, twice));
    EXPECT_EQ(twice.statistics.file_count(), 6);
    EXPECT_EQ(twice.statistics.bands().at(0).files, 6);
}

// A file counts once by its name's key: "." parts and repeated or trailing '/'
// dropped, ".." kept (a link may lead elsewhere); found again after adds, merges
// and a partial read back.
TEST(EnvelopePartial, FileNamesAreOneByTheirKey) {
    const struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        // clang-format off
        {"x.txt", "x.txt"},           {"./x.txt", "x.txt"},       {".//./x.txt", "x.txt"},
        {"d//x.txt", "d/x.txt"},      {"d/./x.txt/", "d/x.txt"},  {"/d/x.txt", "/d/x.txt"},
        {"//d/x.txt", "/d/x.txt"},    {"d/../x.txt", "d/../x.txt"}, {"./", "."},
        {"/", "/"},                   {"a b#3 [c]", "a b#3 [c]"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(file_name_key(c.name), c.key) << c.name;

    const std::vector<ReportedBand> one_band = {{29, 0.0, 0.0, 0.0, 1.0}};
    EnvelopeAccumulator statistics;
    statistics.add_file("d/x.txt", one_band);
    EXPECT_TRUE(statistics.holds_file_named("./d//x.txt"));
    EXPECT_FALSE(statistics.holds_file_named("y.txt"));
    statistics.add_file("y.txt", one_band);  // after the names are indexed
    EXPECT_TRUE(statistics.holds_file_named("./y.txt"));
    EnvelopeAccumulator other;
    other.add_file("z.txt", one_band);
    statistics.merge(other);
    EXPECT_TRUE(statistics.holds_file_named("z.txt"));
    const std::variant<EnvelopePartial, PartialFault> read = parse_partial(partial_text({"g", statistics}));
    ASSERT_TRUE(std::holds_alternative<EnvelopePartial>(read));
    const EnvelopeAccumulator& back = std::get<EnvelopePartial>(read).statistics;
    for (const char* name : {"d/x.txt", "./y.txt", "z.txt"}) EXPECT_TRUE(back.holds_file_named(name)) << name;
    EXPECT_FALSE(back.holds_file_named("x.txt"));
}

}  // namespace
}  // namespace psdbands
