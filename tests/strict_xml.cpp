// Strict XML reading for the tests (see strict_xml.h): a recursive descent over
// the text that stops at the first fault with its offset.
#include "strict_xml.h"

#include <cstdint>
#include <stdexcept>

namespace psdbands::test {

namespace {

// Reader walks the text once with the single cursor at_: each method consumes what it recognises
// and leaves at_ on the next byte, so fail reports where reading stopped. It keeps a reference to
// the text, which must outlive it.
class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}

    // check_utf8 runs over the whole text first and puts at_ back at 0. A declaration is skipped
    // only when it opens the text, up to the first "?>", with its contents unread.
    XmlElement document() {
        check_utf8();
        if (text_.compare(0, 5, "<?xml") == 0) {
            const std::size_t end = text_.find("?>");
            if (end == std::string::npos) fail("XML declaration not closed");
            at_ = end + 2;
        }
        skip_space();
        // A "<!DOCTYPE" here fails in name(), since '!' begins no name.
        XmlElement root = element();
        skip_space();
        // Only whitespace may follow the root, so "<svg/><svg/>" fails here.
        if (at_ != text_.size()) fail("content after the root element");
        return root;
    }

  private:
    // The message ends with the cursor, e.g. "expected '>' at byte 12".
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(why + " at byte " + std::to_string(at_));
    }

    bool more() const { return at_ < text_.size(); }
    // Returning '\0' at the end lets loops that wait for a character stop there too.
    char peek() const { return more() ? text_[at_] : '\0'; }
    // False when fewer bytes remain than s holds.
    bool looking_at(const char* s) const {
        return text_.compare(at_, std::char_traits<char>::length(s), s) == 0;
    }

    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }

    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skip_space() {
        while (more() && is_space(peek())) ++at_;
    }

    // Names are ASCII only: a non-ASCII byte begins no name.
    static bool is_name_start(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    std::string name() {
        if (!is_name_start(peek())) fail("expected a name");
        const std::size_t start = at_;
        while (more() && (is_name_start(peek()) || (peek() >= '0' && peek() <= '9') ||
                          peek() == '-' || peek() == '.')) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    // Encodes one code point: 0xE9 gives C3 A9, 0x20AC gives E2 82 AC. The caller keeps code at or
    // below 0x10FFFF, so four bytes are enough.
    static void append_utf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // At '&': one of the five named references or a character reference.
    void reference(std::string& out) {
        // Each name is matched with its ';', so "&amp" without one falls through to the "&#" test
        // and fails.
        static const std::pair<const char*, char> named[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& [text, c] : named) {
            if (looking_at(text)) {
                out += c;
                at_ += std::char_traits<char>::length(text);
                return;
            }
        }
        if (!looking_at("&#")) fail("'&' begins no reference");
        at_ += 2;
        // Only a lowercase 'x' marks hex: "&#x41;" gives 'A'.
        const bool hex = peek() == 'x';
        if (hex) ++at_;
        std::uint32_t code = 0;
        int digits = 0;
        for (; more() && peek() != ';'; ++at_, ++digits) {
            const char c = peek();
            int value = -1;
            if (c >= '0' && c <= '9') value = c - '0';
            if (hex && c >= 'a' && c <= 'f') value = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') value = c - 'A' + 10;
            // digits counts those already read, so at most seven digits pass, and code cannot
            // overflow 32 bits before the range test below.
            if (value < 0 || digits > 6) fail("bad character reference");
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
        }
        // "&#;" and "&#0;" are refused. Text that ends before ';' fails in expect.
        if (digits == 0 || code == 0 || code > 0x10FFFF) fail("bad character reference");
        expect(';');
        append_utf8(out, code);
    }

    // Either quote may open the value. The other kind is kept as text, and references are
    // resolved, so "&lt;" gives '<'.
    std::string attribute_value() {
        const char quote = peek();
        if (quote != '"' && quote != '\'') fail("attribute value not quoted");
        ++at_;
        std::string value;
        while (peek() != quote) {
            if (!more()) fail("attribute value not closed");
            if (peek() == '<') fail("'<' in an attribute value");
            if (peek() == '&') {
                reference(value);
            } else {
                value += text_[at_++];
            }
        }
        ++at_;
        return value;
    }

    // Reads attributes and then content. Each child's text is appended to the parent's, so
    // "x<g>y</g>" gives the text "xy".
    XmlElement element() {
        expect('<');
        XmlElement e;
        e.name = name();
        for (;;) {
            const bool spaced = more() && is_space(peek());
            skip_space();
            if (looking_at("/>")) {
                at_ += 2;
                return e;
            }
            if (peek() == '>') {
                ++at_;
                break;
            }
            if (!spaced) fail("attributes must be separated by whitespace");
            std::string attribute_name = name();
            // A linear search through the attributes read so far.
            if (e.attribute(attribute_name) != nullptr) {
                fail("attribute repeated: " + attribute_name);
            }
            skip_space();
            expect('=');
            skip_space();
            e.attributes.emplace_back(attribute_name, attribute_value());
        }
        for (;;) {
            if (!more()) fail("element <" + e.name + "> not closed");
            if (looking_at("</")) {
                at_ += 2;
                // Whitespace may come before '>', as in "</g >".
                if (name() != e.name) fail("end tag does not match <" + e.name + ">");
                skip_space();
                expect('>');
                return e;
            }
            // Comments, CDATA and instructions are refused anywhere in content. A declaration is
            // accepted only at the very start.
            if (looking_at("<!") || looking_at("<?")) fail("comment, CDATA or instruction");
            if (peek() == '<') {
                e.children.push_back(element());
                e.text += e.children.back().text;
            } else if (peek() == '&') {
                reference(e.text);
            } else {
                // Tested before ']' is copied, so a lone ']' passes but "]]>" fails.
                if (looking_at("]]>")) fail("']]>' in character data");
                e.text += text_[at_++];
            }
        }
    }

    // Lead bytes C2–DF, E0–EF and F0–F4 take one, two or three continuation bytes of the form
    // 10xxxxxx. Bytes 80–C1 and F5–FF are refused, as are control bytes below 0x20 other than tab,
    // LF and CR. A "\xC3" at the end fails as cut short.
    void check_utf8() {
        for (at_ = 0; at_ < text_.size();) {
            const auto lead = static_cast<unsigned char>(text_[at_]);
            int follow = 0;
            if (lead < 0x80) {
                if (lead < 0x20 && !is_space(static_cast<char>(lead))) fail("control byte");
            } else if (lead >= 0xC2 && lead <= 0xDF) {
                follow = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                follow = 2;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                follow = 3;
            } else {
                fail("byte that begins no UTF-8 character");
            }
            for (int k = 1; k <= follow; ++k) {
                if (at_ + k >= text_.size() ||
                    (static_cast<unsigned char>(text_[at_ + k]) & 0xC0) != 0x80) {
                    fail("UTF-8 sequence cut short");
                }
            }
            at_ += 1 + follow;
        }
        // Reset so that document reads from the start. A failure above reports the offset of the
        // offending lead byte.
        at_ = 0;
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

// Preorder, parent before children, which gives file order. An empty key compares the element's
// name instead of an attribute; elements_named relies on this.
void collect(const XmlElement& e, const std::string& key, const std::string& value,
             std::vector<const XmlElement*>& out) {
    const std::string* found = key.empty() ? &e.name : e.attribute(key);
    if (found != nullptr && *found == value) out.push_back(&e);
    for (const XmlElement& child : e.children) collect(child, key, value, out);
}

}  // namespace

// Returns the first match. The reader refuses repeated names, so a parsed element has at most one.
const std::string* XmlElement::attribute(const std::string& attribute_name) const {
    for (const auto& [key, value] : attributes) {
        if (key == attribute_name) return &value;
    }
    return nullptr;
}

XmlElement parse_strict_xml(const std::string& document) { return Reader(document).document(); }

std::vector<const XmlElement*> elements_of_class(const XmlElement& root, const std::string& cls) {
    std::vector<const XmlElement*> out;
    collect(root, "class", cls, out);
    return out;
}

std::vector<const XmlElement*> elements_named(const XmlElement& root, const std::string& name) {
    std::vector<const XmlElement*> out;
    collect(root, "", name, out);
    return out;
}

}  // namespace psdbands::test
