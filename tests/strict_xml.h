// A strict reader for the XML that the plot writes, used by the tests: it takes the
// text apart into elements and refuses anything that is not well-formed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace psdbands::test {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // file order, references resolved
    std::vector<XmlElement> children;
    std::string text;  // all character data inside, children's included, in file order

    // The attribute's value, or nullptr when the element has none of that name.
    const std::string* attribute(const std::string& attribute_name) const;
};

// Reads a whole document: an optional XML declaration, one root element, and
// whitespace around them. Throws std::runtime_error, naming the byte offset, on
// bytes that are not UTF-8, a tag left open or closed out of turn, an attribute
// unquoted, repeated or without a value, a '<' or '&' that begins no tag or known
// reference, and on comments, CDATA, processing instructions and document types
// (the plot writes none of them).
XmlElement parse_strict_xml(const std::string& document);

// Every element under root (root included) whose class attribute is exactly cls,
// in file order.
std::vector<const XmlElement*> elements_of_class(const XmlElement& root, const std::string& cls);

// Every element under root (root included) with the given name, in file order.
std::vector<const XmlElement*> elements_named(const XmlElement& root, const std::string& name);

}  // namespace psdbands::test
