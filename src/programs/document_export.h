// The picture for documents: PNG and PDF drawn from its SVG text by librsvg's
// library where the build found it (psdbands-plot alone uses it). Each names the
// program and its version within its first bytes, so that an earlier output can be
// told for this program's (cli/output_kinds.h): a PNG's "Software" text chunk
// right after the header chunk, a PDF's comment line after its header; the PDF
// names it as its Creator too.
#pragma once

#include <string>

namespace psdbands {

// Whether this build draws PNG and PDF (it was built with librsvg).
bool documents_available();

// Without librsvg, what to run instead: "rsvg-convert --zoom 2 -o run1.png
// run1.svg", "rsvg-convert -f pdf -o run1.pdf run1.svg" (the README's recipe).
std::string png_recipe(const std::string& svg_path, const std::string& png_path);
std::string pdf_recipe(const std::string& svg_path, const std::string& pdf_path);

// PNG_SCALE times the SVG's size in pixels: 1920 pixels wide, for print.
inline constexpr int PNG_SCALE = 2;
// A PDF page of the SVG's size at 96 pixels to the inch: 720 points wide.
inline constexpr double PDF_POINTS_PER_PIXEL = 72.0 / 96.0;

struct Document {
    std::string bytes;  // the whole file; empty when it could not be drawn
    std::string error;  // why not, when bytes is empty
};

// The picture as PNG: 8-bit RGBA, PNG_SCALE times the SVG's size, with the chunk
// tEXt "Software" "psdbands-plot 1.0.0" after IHDR.
Document png_document(const std::string& svg);

// The picture as a one-page PDF with vector drawing and text, titled title, its
// third line "%psdbands-plot 1.0.0" and its Creator the same, and no date: the
// same picture gives the same bytes.
Document pdf_document(const std::string& svg, const std::string& title);

}  // namespace psdbands
