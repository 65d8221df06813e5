// A build without librsvg: no PNG or PDF; the options point to rsvg-convert.
#include "programs/document_export.h"

namespace psdbands {

namespace {

constexpr char WITHOUT_LIBRSVG[] = "this build has no librsvg";

}  // namespace

bool documents_available() { return false; }

Document png_document(const std::string&) { return {"", WITHOUT_LIBRSVG}; }

Document pdf_document(const std::string&, const std::string&) { return {"", WITHOUT_LIBRSVG}; }

}  // namespace psdbands
