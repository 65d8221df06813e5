// The plot's SVG taken apart for the tests by libxml2, which refuses anything that
// is not well-formed XML, into plain elements that tests can walk.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace psdbands::test {

struct XmlElement {
    std::string name;
    // File order, references resolved; a namespace declaration shows as "xmlns".
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;  // all character data inside, children's included, in file order

    // The attribute's value, or nullptr when the element has none of that name.
    const std::string* attribute(const std::string& attribute_name) const;
};

// Reads a whole document, which must be well-formed UTF-8 XML. Throws
// std::runtime_error with libxml2's reason and line on any fault, and on comments
// (but the one before the root that names the program), CDATA, processing
// instructions and document types (the plot writes none of them).
// Nothing is fetched from outside.
XmlElement parse_xml(const std::string& document);

// Every element under root (root included) whose class attribute is exactly cls,
// in file order.
std::vector<const XmlElement*> elements_of_class(const XmlElement& root, const std::string& cls);

// Every element under root (root included) with the given name, in file order.
std::vector<const XmlElement*> elements_named(const XmlElement& root, const std::string& name);

}  // namespace psdbands::test
