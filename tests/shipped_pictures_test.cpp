// The pictures shipped in docs/ are what the programs draw today, made by the one
// recipe the docs target follows too (tools/example-pictures).
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace psdbands {
namespace {

const std::string source_dir = PSDBANDS_EXAMPLES "/..";

TEST(ShippedPictures, AreCurrent) {
    test::TempFolder folder;
    const test::ProgramResult made = test::run_in(
        folder, "/bin/sh", test::Stdin::at_end,
        {source_dir + "/tools/example-pictures", PSDBANDS_PLOT_EXE, PSDBANDS_CHECK_EXE, PSDBANDS_ENVELOPE_EXE, "."});
    ASSERT_EQ(made.status, 0) << made.err;
    // Without --title, the check's title says what was checked against what.
    EXPECT_NE(folder.read("example-check.svg").find("PSD of run7.txt against example_tolerance.txt"),
              std::string::npos);
    for (const char* picture : {"example-plot.svg", "example-check.svg", "example-envelope.svg",
                                "example-test-profile.svg", "example-overlay.svg"}) {
        EXPECT_TRUE(folder.read(picture) == test::read_file(source_dir + "/docs/" + picture))
            << "docs/" << picture << " is out of date: cmake --build build/gcc --target docs";
    }
}

}  // namespace
}  // namespace psdbands
