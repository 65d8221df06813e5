// PNG and PDF through librsvg's library, rendering with cairo. The library is
// loaded the first time a document is drawn, not at every start: linked in, its
// fifty shared libraries would add some 14 ms to every run of psdbands-plot, most
// of which draw an SVG alone.
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>
#include <zlib.h>

#include <cstdint>
#include <memory>

#include "text/version.h"
#include "programs/document_export.h"
#include "programs/plot_options.h"

namespace psdbands {

namespace {

// librsvg's shared library (API 2.0, ABI 2), which brings glib, cairo and zlib
// with it: every function below is found through it.
constexpr char RSVG_LIBRARY[] = "librsvg-2.so.2";

constexpr std::size_t PNG_SIGNATURE_BYTES = 8;
constexpr std::size_t IHDR_CHUNK_BYTES = 4 + 4 + 13 + 4;  // length, type, data, CRC
constexpr char SOFTWARE_KEYWORD[] = "Software";

// The functions taken from the loaded library; error says why they could not be.
struct Library {
    decltype(&rsvg_handle_new_from_data) new_from_data = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) size_in_pixels = nullptr;
    decltype(&rsvg_handle_render_document) render_document = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&cairo_image_surface_create) image_surface_create = nullptr;
    decltype(&cairo_pdf_surface_create_for_stream) pdf_surface_create = nullptr;
    decltype(&cairo_pdf_surface_set_metadata) pdf_set_metadata = nullptr;
    decltype(&cairo_surface_write_to_png_stream) write_png = nullptr;
    decltype(&cairo_surface_finish) surface_finish = nullptr;
    decltype(&cairo_surface_status) surface_status = nullptr;
    decltype(&cairo_surface_destroy) surface_destroy = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_status) status = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_status_to_string) status_to_string = nullptr;
    decltype(&crc32) crc = nullptr;
    std::string error;
};

template <typename Function> void take(void* handle, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && error.empty()) error = std::string(RSVG_LIBRARY) + " lacks " + name;
}

Library loaded_library() {
    Library l;
    // Kept for the life of the process, as the library's own caches are.
    void* handle = dlopen(RSVG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        l.error = why != nullptr ? why : std::string("cannot load ") + RSVG_LIBRARY;
        return l;
    }
    take(handle, "rsvg_handle_new_from_data", l.new_from_data, l.error);
    take(handle, "rsvg_handle_get_intrinsic_size_in_pixels", l.size_in_pixels, l.error);
    take(handle, "rsvg_handle_render_document", l.render_document, l.error);
    take(handle, "g_object_unref", l.object_unref, l.error);
    take(handle, "g_error_free", l.error_free, l.error);
    take(handle, "cairo_image_surface_create", l.image_surface_create, l.error);
    take(handle, "cairo_pdf_surface_create_for_stream", l.pdf_surface_create, l.error);
    take(handle, "cairo_pdf_surface_set_metadata", l.pdf_set_metadata, l.error);
    take(handle, "cairo_surface_write_to_png_stream", l.write_png, l.error);
    take(handle, "cairo_surface_finish", l.surface_finish, l.error);
    take(handle, "cairo_surface_status", l.surface_status, l.error);
    take(handle, "cairo_surface_destroy", l.surface_destroy, l.error);
    take(handle, "cairo_create", l.create, l.error);
    take(handle, "cairo_status", l.status, l.error);
    take(handle, "cairo_destroy", l.destroy, l.error);
    take(handle, "cairo_status_to_string", l.status_to_string, l.error);
    take(handle, "crc32", l.crc, l.error);
    return l;
}

const Library& library() {
    static const Library loaded = loaded_library();
    return loaded;
}

std::string writer_name() { return std::string(PLOT_PROGRAM.name) + ' ' + PROGRAM_VERSION; }

cairo_status_t append_bytes(void* text, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void append_big_endian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
}

// A tEXt chunk: keyword, a zero byte, the text; its CRC over type and data.
std::string text_chunk(const Library& l, const char* keyword, const std::string& text) {
    std::string type_and_data = std::string("tEXt") + keyword + '\0' + text;
    std::string chunk;
    append_big_endian(chunk, static_cast<std::uint32_t>(type_and_data.size() - 4));
    chunk += type_and_data;
    const uLong crc = l.crc(l.crc(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(type_and_data.data()),
                            static_cast<uInt>(type_and_data.size()));
    append_big_endian(chunk, static_cast<std::uint32_t>(crc));
    return chunk;
}

// The digits of the decimal number at text[at], or 0 with none.
std::size_t digits_at(const std::string& text, std::size_t at) {
    std::size_t count = 0;
    while (at + count < text.size() && text[at + count] >= '0' && text[at + count] <= '9') ++count;
    return count;
}

// The PDF with the line "%<writer>" after its first two (the header and cairo's
// binary comment), where a reader of its first bytes finds it, and every offset
// of its cross-reference table and its startxref moved by the line's length. A
// PDF whose table is not the one classic table cairo writes is left as it is.
std::string marked_pdf(std::string pdf, const std::string& writer) {
    constexpr std::size_t ENTRY_BYTES = 20;  // "0000012345 00000 n \n"
    constexpr std::size_t OFFSET_DIGITS = 10;
    const std::string line = "%" + writer + "\n";
    const std::size_t first_end = pdf.find('\n');
    const std::size_t second_end = first_end == std::string::npos ? first_end : pdf.find('\n', first_end + 1);
    const std::size_t start_word = pdf.rfind("startxref\n");
    if (second_end == std::string::npos || start_word == std::string::npos) return pdf;
    const std::size_t start_at = start_word + 10;
    const std::size_t start_digits = digits_at(pdf, start_at);
    if (start_digits == 0 || start_digits > OFFSET_DIGITS) return pdf;
    const std::size_t table = std::stoul(pdf.substr(start_at, start_digits));
    if (table >= start_word || pdf.compare(table, 7, "xref\n0 ") != 0) return pdf;
    const std::size_t count_digits = digits_at(pdf, table + 7);
    if (count_digits == 0 || count_digits > OFFSET_DIGITS) return pdf;
    const std::size_t entries = std::stoul(pdf.substr(table + 7, count_digits));
    const std::size_t first_entry = table + 7 + count_digits + 1;
    const std::size_t after = first_entry + entries * ENTRY_BYTES;
    if (after > start_word || pdf.compare(after, 7, "trailer") != 0) return pdf;
    // Now the table is one subsection of entries, and then the trailer.
    for (std::size_t k = 0; k < entries; ++k) {
        const std::size_t entry = first_entry + k * ENTRY_BYTES;
        if (pdf[entry + 17] != 'n' || digits_at(pdf, entry) != OFFSET_DIGITS) continue;  // a free entry
        const std::string moved = std::to_string(std::stoul(pdf.substr(entry, OFFSET_DIGITS)) + line.size());
        if (moved.size() > OFFSET_DIGITS) return pdf;
        pdf.replace(entry, OFFSET_DIGITS, std::string(OFFSET_DIGITS - moved.size(), '0') + moved);
    }
    pdf.replace(start_at, start_digits, std::to_string(table + line.size()));
    pdf.insert(second_end + 1, line);
    return pdf;
}

// Owners of what the library hands out, each released through it.
struct HandleFree {
    void operator()(RsvgHandle* handle) const { library().object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { library().surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

struct ContextFree {
    void operator()(cairo_t* cr) const { library().destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextFree>;

// The SVG parsed, with its size in pixels; error set when it cannot be.
struct Parsed {
    Handle handle;
    double width = 0;
    double height = 0;
    std::string error;
};

std::string taken_error(const Library& l, GError* error) {
    std::string text = error != nullptr ? error->message : "librsvg gave no reason";
    if (error != nullptr) l.error_free(error);
    return text;
}

// The SVG parsed by the library, loaded first; error says why not.
Parsed parsed(const Library& l, const std::string& svg) {
    Parsed result;
    if (!l.error.empty()) {
        result.error = l.error;
        return result;
    }
    GError* error = nullptr;
    result.handle.reset(l.new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (result.handle == nullptr) {
        result.error = taken_error(l, error);
        return result;
    }
    if (!l.size_in_pixels(result.handle.get(), &result.width, &result.height)) {
        result.error = "the picture has no size in pixels";
        result.handle.reset();
    }
    return result;
}

// Renders the parsed picture onto the whole of a width by height surface.
std::string render(const Library& l, const Parsed& picture, cairo_surface_t* surface, double width, double height) {
    const Context cr(l.create(surface));
    const RsvgRectangle viewport = {0, 0, width, height};
    GError* error = nullptr;
    if (!l.render_document(picture.handle.get(), cr.get(), &viewport, &error)) return taken_error(l, error);
    if (l.status(cr.get()) != CAIRO_STATUS_SUCCESS) return l.status_to_string(l.status(cr.get()));
    return "";
}

}  // namespace

bool documents_available() { return true; }

Document png_document(const std::string& svg) {
    const Library& l = library();
    const Parsed picture = parsed(l, svg);
    if (!picture.error.empty()) return {"", picture.error};
    const double width = picture.width * PNG_SCALE;
    const double height = picture.height * PNG_SCALE;
    const Surface surface(
        l.image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    const std::string error = render(l, picture, surface.get(), width, height);
    if (!error.empty()) return {"", error};
    std::string png;
    const cairo_status_t written = l.write_png(surface.get(), append_bytes, &png);
    if (written != CAIRO_STATUS_SUCCESS) return {"", l.status_to_string(written)};
    png.insert(PNG_SIGNATURE_BYTES + IHDR_CHUNK_BYTES, text_chunk(l, SOFTWARE_KEYWORD, writer_name()));
    return {png, ""};
}

Document pdf_document(const std::string& svg, const std::string& title) {
    const Library& l = library();
    const Parsed picture = parsed(l, svg);
    if (!picture.error.empty()) return {"", picture.error};
    const double width = picture.width * PDF_POINTS_PER_PIXEL;
    const double height = picture.height * PDF_POINTS_PER_PIXEL;
    std::string pdf;
    {
        const Surface surface(l.pdf_surface_create(append_bytes, &pdf, width, height));
        l.pdf_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, writer_name().c_str());
        l.pdf_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        // A date that is no date leaves the creation date out, which cairo would set to now.
        l.pdf_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
        const std::string error = render(l, picture, surface.get(), width, height);
        if (!error.empty()) return {"", error};
        l.surface_finish(surface.get());
        if (l.surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return {"", l.status_to_string(l.surface_status(surface.get()))};
    }
    return {marked_pdf(pdf, writer_name()), ""};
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
