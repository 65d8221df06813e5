// docs/bands.md as the band table of psdbands gives it: the test that keeps the two
// alike and the tool that remakes the file both take their text from here.
#pragma once

#include <string>

namespace psdbands::test {

// The whole Markdown file, from a freshly built band table.
std::string band_table_markdown();

}  // namespace psdbands::test
