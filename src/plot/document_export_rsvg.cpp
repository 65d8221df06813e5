// PNG and PDF through librsvg's library, rendering with cairo.
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <zlib.h>

#include <cstdint>
#include <memory>

#include "cli/version.h"
#include "plot/document_export.h"
#include "plot/plot_options.h"

namespace psdbands {

namespace {

constexpr std::size_t PNG_SIGNATURE_BYTES = 8;
constexpr std::size_t IHDR_CHUNK_BYTES = 4 + 4 + 13 + 4;  // length, type, data, CRC
constexpr char SOFTWARE_KEYWORD[] = "Software";

std::string writer_name() { return std::string(PLOT_PROGRAM.name) + ' ' + PROGRAM_VERSION; }

cairo_status_t append_bytes(void* text, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void append_big_endian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
}

// A tEXt chunk: keyword, a zero byte, the text; its CRC over type and data.
std::string text_chunk(const char* keyword, const std::string& text) {
    std::string type_and_data = std::string("tEXt") + keyword + '\0' + text;
    std::string chunk;
    append_big_endian(chunk, static_cast<std::uint32_t>(type_and_data.size() - 4));
    chunk += type_and_data;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(type_and_data.data()),
                            static_cast<uInt>(type_and_data.size()));
    append_big_endian(chunk, static_cast<std::uint32_t>(crc));
    return chunk;
}

struct HandleFree {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

struct ContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextFree>;

// The SVG parsed, with its size in pixels; error set when it cannot be.
struct Parsed {
    Handle handle;
    double width = 0;
    double height = 0;
    std::string error;
};

std::string taken_error(GError* error) {
    std::string text = error != nullptr ? error->message : "librsvg gave no reason";
    if (error != nullptr) g_error_free(error);
    return text;
}

Parsed parsed(const std::string& svg) {
    Parsed result;
    GError* error = nullptr;
    result.handle.reset(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                  svg.size(), &error));
    if (result.handle == nullptr) {
        result.error = taken_error(error);
        return result;
    }
    if (!rsvg_handle_get_intrinsic_size_in_pixels(result.handle.get(), &result.width, &result.height)) {
        result.error = "the picture has no size in pixels";
        result.handle.reset();
    }
    return result;
}

// Renders the parsed picture onto the whole of a width by height surface.
std::string render(const Parsed& picture, cairo_surface_t* surface, double width, double height) {
    const Context cr(cairo_create(surface));
    const RsvgRectangle viewport = {0, 0, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(picture.handle.get(), cr.get(), &viewport, &error))
        return taken_error(error);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(cairo_status(cr.get()));
    return "";
}

}  // namespace

bool documents_available() { return true; }

Document png_document(const std::string& svg) {
    const Parsed picture = parsed(svg);
    if (!picture.error.empty()) return {"", picture.error};
    const double width = picture.width * PNG_SCALE;
    const double height = picture.height * PNG_SCALE;
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                     static_cast<int>(height)));
    std::string error = render(picture, surface.get(), width, height);
    if (!error.empty()) return {"", error};
    std::string png;
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface.get(), append_bytes, &png);
    if (written != CAIRO_STATUS_SUCCESS) return {"", cairo_status_to_string(written)};
    png.insert(PNG_SIGNATURE_BYTES + IHDR_CHUNK_BYTES, text_chunk(SOFTWARE_KEYWORD, writer_name()));
    return {png, ""};
}

Document pdf_document(const std::string& svg, const std::string& title) {
    const Parsed picture = parsed(svg);
    if (!picture.error.empty()) return {"", picture.error};
    const double width = picture.width * PDF_POINTS_PER_PIXEL;
    const double height = picture.height * PDF_POINTS_PER_PIXEL;
    std::string pdf;
    {
        const Surface surface(cairo_pdf_surface_create_for_stream(append_bytes, &pdf, width, height));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, writer_name().c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        // A date that is no date leaves the creation date out, which cairo would set to now.
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
        const std::string error = render(picture, surface.get(), width, height);
        if (!error.empty()) return {"", error};
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return {"", cairo_status_to_string(cairo_surface_status(surface.get()))};
    }
    return {pdf, ""};
}

}  // namespace psdbands

// fontconfig, which librsvg draws text through, keeps its font configuration for
// the life of the process and never frees it: not a leak of this program's, so a
// build under AddressSanitizer tells LeakSanitizer to pass over it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PSDBANDS_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PSDBANDS_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
