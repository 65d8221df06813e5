// Pictures for documents: with librsvg, psdbands-plot --png --pdf writes both
// beside the SVG, and they are read back here (the PNG's pixels and its writer's
// chunk, the PDF's cross-reference table, writer, and drawing colours); without
// it, the options are refused with the rsvg-convert command, which is run instead
// and its PNG read back.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "text/output_kinds.h"
#include "programs/document_export.h"
#include "svg_reading.h"
#include "svg_render.h"
#include "test_support.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::number_attribute;
using test::parse_xml;

const char* const plot_program = PSDBANDS_PLOT_EXE;
const std::string example_input_path = PSDBANDS_EXAMPLES "/random_vibration.in";
const std::string WRITER = std::string("psdbands-plot ") + PROGRAM_VERSION;
const char* const STEPS_COLOUR = "#d95f02";

test::ProgramResult run_plot(const test::TempFolder& folder, const std::vector<std::string>& args) {
    return test::run_in(folder, plot_program, test::Stdin::at_end, args);
}

// A PNG read back: its size is PNG_SCALE times the SVG's, the band steps show in
// their colour.
void expect_png_of(const std::string& png, const std::string& svg_text, const char* what) {
    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::decode_png(png)) << what;
    const test::XmlElement svg = parse_xml(svg_text);
    EXPECT_EQ(image.width, PNG_SCALE * number_attribute(svg, "width")) << what;
    EXPECT_EQ(image.height, PNG_SCALE * number_attribute(svg, "height")) << what;
    EXPECT_GT(test::pixels_near(image, STEPS_COLOUR, 8), 2000u) << what << ": the band steps";
}

// Everything each FlateDecode stream of a PDF holds, inflated.
std::vector<std::string> inflated_streams(const std::string& pdf) {
    std::vector<std::string> streams;
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) continue;
        const std::size_t start = at + 7;
        const std::size_t end = pdf.find("endstream", start);
        if (end == std::string::npos) break;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) continue;
        std::string out;
        char buffer[65536];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + start));
        z.avail_in = static_cast<uInt>(end - start);
        int result = Z_OK;
        while (result == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            result = inflate(&z, Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        }
        inflateEnd(&z);
        if (result == Z_STREAM_END) streams.push_back(out);
    }
    return streams;
}

// A PDF read back: header and end, its writer's line third, every object where
// the cross-reference table says (the line moved them), its writer named and no
// date, and the band steps stroked in their colour.
void expect_pdf(const std::string& pdf) {
    ASSERT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
    const std::size_t third_line = pdf.find('\n', pdf.find('\n') + 1) + 1;
    EXPECT_EQ(pdf.compare(third_line, 21, std::string("%") + WRITER + "\n"), 0) << pdf.substr(0, 40);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    EXPECT_NE(pdf.find(std::string("/Creator (") + WRITER + ")"), std::string::npos);
    EXPECT_NE(pdf.find("/Title (PSD of random_vibration.in)"), std::string::npos);
    EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos);

    const std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::smatch head;
    const std::string table = pdf.substr(xref);
    ASSERT_TRUE(std::regex_search(table, head, std::regex("^xref\n0 ([0-9]+)\n")));
    const int objects = std::stoi(head[1]);
    ASSERT_GT(objects, 3);
    for (int k = 1; k < objects; ++k) {
        const std::size_t entry = xref + head.length(0) + 20 * static_cast<std::size_t>(k);
        const std::size_t offset = std::stoul(pdf.substr(entry, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(k).size() + 6, std::to_string(k) + " 0 obj"), 0) << "object " << k;
    }

    bool steps = false;
    const std::regex stroke("([0-9.]+) ([0-9.]+) ([0-9.]+) RG");
    for (const std::string& content : inflated_streams(pdf)) {
        for (auto m = std::sregex_iterator(content.begin(), content.end(), stroke); m != std::sregex_iterator(); ++m) {
            steps = steps || (std::fabs(std::stod((*m)[1]) - 0xd9 / 255.0) < 0.003 &&
                              std::fabs(std::stod((*m)[2]) - 0x5f / 255.0) < 0.003 &&
                              std::fabs(std::stod((*m)[3]) - 0x02 / 255.0) < 0.003);
        }
    }
    EXPECT_TRUE(steps) << "the band steps stroked in #d95f02";
}

TEST(PlotDocuments, PngAndPdfReadBack) {
    test::TempFolder folder;
    folder.write("random_vibration.in", test::read_file(example_input_path));
    const test::ProgramResult run = run_plot(folder, {"--png", "--pdf", "random_vibration.in"});
    if (!documents_available()) {
        EXPECT_EQ(run.status, 64);
        EXPECT_NE(run.err.find("--png needs a build with librsvg"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(png_recipe("run1.svg", "run1.png")), std::string::npos) << run.err;
        EXPECT_FALSE(folder.exists("random_vibration.svg"));
        // The way this build gives: the SVG, then the command the option named.
        ASSERT_EQ(run_plot(folder, {"random_vibration.in"}).status, 0);
        const std::string renderer = test::on_path("rsvg-convert");
        ASSERT_NE(renderer, "") << "rsvg-convert not found: apt-get install librsvg2-bin";
        ASSERT_EQ(
            test::run_in(folder, renderer, test::Stdin::at_end,
                         {"--zoom", std::to_string(PNG_SCALE), "-o", "random_vibration.png", "random_vibration.svg"})
                .status,
            0);
        expect_png_of(folder.read("random_vibration.png"), folder.read("random_vibration.svg"), "rsvg-convert");
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote random_vibration.svg\nWrote random_vibration.png\nWrote random_vibration.pdf\n");
    EXPECT_EQ(run.err, "");
    const std::string png = folder.read("random_vibration.png");
    expect_png_of(png, folder.read("random_vibration.svg"), "the program's PNG");
    // The writer's name right after the header chunk: signature 8 bytes, IHDR 25.
    const std::string chunk = std::string("tEXtSoftware") + '\0' + WRITER;
    EXPECT_EQ(png.compare(33 + 4, chunk.size(), chunk), 0) << png.substr(33, 40);
    const std::string pdf = folder.read("random_vibration.pdf");
    expect_pdf(pdf);

    // The same picture gives the same bytes.
    ASSERT_EQ(run_plot(folder, {"--png", "--pdf", "random_vibration.in"}).status, 0);
    EXPECT_TRUE(folder.read("random_vibration.png") == png);
    EXPECT_TRUE(folder.read("random_vibration.pdf") == pdf);

    // An overlay writes its documents under its name.
    const test::ProgramResult overlay =
        run_plot(folder, {"--overlay", "-o", "both", "--png", "random_vibration.in", "random_vibration.in"});
    ASSERT_EQ(overlay.status, 0) << overlay.err;
    EXPECT_EQ(overlay.out, "Wrote both.svg\nWrote both.png\n");
    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::decode_png(folder.read("both.png")));
}

// The documents are known for this program's by their first bytes, as its
// pictures are: an earlier run's are replaced, a user's file under their names is
// kept (nothing of the set is written) unless --force, and no other program takes
// them for its own.
TEST(PlotDocuments, KnownByTheirFirstBytes) {
    if (!documents_available()) GTEST_SKIP() << "this build draws no PNG or PDF";
    test::TempFolder folder;
    folder.write("run1.txt", "100 0.5\n105 0.7\n200 0.25\n");
    ASSERT_EQ(run_plot(folder, {"--png", "--pdf", "run1.txt"}).status, 0);
    for (const char* name : {"run1.png", "run1.pdf"}) {
        const std::string opening = folder.read(name).substr(0, opening_bytes());
        EXPECT_TRUE(opens_as_output_of("psdbands-plot", opening)) << name;
        EXPECT_FALSE(opens_as_output_of("psdbands-check", opening)) << name;
        EXPECT_FALSE(opens_as_output_of("psdbands-envelope", opening)) << name;
    }
    EXPECT_NE(folder.read("run1.pdf").find(std::string("\n%") + WRITER + "\n"), std::string::npos);
    const test::ProgramResult again = run_plot(folder, {"--title", "Again", "--png", "--pdf", "run1.txt"});
    EXPECT_EQ(again.status, 0) << again.err;

    // A user's PNG (rsvg-convert's own, without the maker's chunk) and a user's PDF.
    const std::string renderer = test::on_path("rsvg-convert");
    ASSERT_NE(renderer, "");
    ASSERT_EQ(test::run_in(folder, renderer, test::Stdin::at_end, {"-o", "theirs.png", "run1.svg"}).status, 0);
    const struct Case {
        const char* name;
        const char* users_file;
        std::string bytes;
        const char* option;
    } cases[] = {
        {"a PNG of the user's", "run1.png", folder.read("theirs.png"), "--png"},
        {"a PDF of the user's", "run1.pdf", "%PDF-1.4\n%user's report\n", "--pdf"},
    };
    for (const Case& c : cases) {
        folder.write(c.users_file, c.bytes);
        const std::string svg = folder.read("run1.svg");
        const test::ProgramResult kept = run_plot(folder, {c.option, "run1.txt"});
        EXPECT_EQ(kept.status, 1) << c.name;
        EXPECT_EQ(kept.err, std::string("psdbands-plot: ") + c.users_file +
                                " is not an earlier output of psdbands-plot, so it is not replaced (--force "
                                "replaces it); run1.txt is not drawn\n")
            << c.name;
        EXPECT_TRUE(folder.read(c.users_file) == c.bytes) << c.name;
        EXPECT_TRUE(folder.read("run1.svg") == svg) << c.name << ": nothing of the set is written";
        EXPECT_EQ(run_plot(folder, {"--force", c.option, "run1.txt"}).status, 0) << c.name;
        EXPECT_TRUE(opens_as_output_of("psdbands-plot", folder.read(c.users_file).substr(0, opening_bytes())))
            << c.name;
    }
}

// The commands a build without librsvg names: each path one shell word.
TEST(PlotDocuments, RecipesForRsvgConvert) {
    const struct Case {
        std::string command;
        const char* expected;
    } cases[] = {
        {png_recipe("run1.svg", "run1.png"), "rsvg-convert --zoom 2 -o run1.png run1.svg"},
        {pdf_recipe("data/run1.svg", "data/run1.pdf"), "rsvg-convert -f pdf -o data/run1.pdf data/run1.svg"},
        // clang-format off
        {png_recipe("my run.svg", "my run.png"),     "rsvg-convert --zoom 2 -o 'my run.png' 'my run.svg'"},
        {png_recipe("it's.svg", "it's.png"),         "rsvg-convert --zoom 2 -o 'it'\\''s.png' 'it'\\''s.svg'"},
        // A leading '-' would read as an option.
        {pdf_recipe("-x.svg", "-x.pdf"),             "rsvg-convert -f pdf -o ./-x.pdf ./-x.svg"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(c.command, c.expected);
}

}  // namespace
}  // namespace psdbands
