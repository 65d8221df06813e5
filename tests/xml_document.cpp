// libxml2's tree turned into XmlElement: only elements and character data are
// allowed, so anything else the writer might emit fails the parse.
#include "xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>

namespace psdbands::test {

namespace {

// A null libxml2 string becomes an empty std::string; the cast is needed because xmlChar is
// unsigned char.
std::string text_of(const xmlChar* text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// Everything libxml2 allocates goes back through xmlFree.
std::string owned_text(xmlChar* text) {
    // The text is copied before xmlFree releases the buffer, so the returned string never refers
    // to freed memory.
    const std::string copy = text_of(text);
    xmlFree(text);
    return copy;
}

XmlElement element_of(xmlNode* node) {
    XmlElement element;
    element.name = text_of(node->name);
    // Namespace declarations come before ordinary attributes. A default namespace (null prefix) is
    // named "xmlns", and a prefix such as "xlink" gives "xmlns:xlink".
    for (xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
        const std::string prefix = ns->prefix == nullptr ? "" : ":" + text_of(ns->prefix);
        element.attributes.emplace_back("xmlns" + prefix, text_of(ns->href));
    }
    for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        // With inLine set to 1, entity references in the value are resolved into their text rather
        // than kept as references.
        const std::string value = owned_text(xmlNodeListGetString(node->doc, attribute->children, 1));
        element.attributes.emplace_back(text_of(attribute->name), value);
    }
    // xmlNodeGetContent joins the character data of every descendant, so a parent's text also
    // holds its children's text.
    element.text = owned_text(xmlNodeGetContent(node));
    // Text nodes are skipped here because their data is already in element.text. Any node that is
    // neither an element nor text, such as a comment, CDATA section or entity reference, throws.
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            element.children.push_back(element_of(child));
        } else if (child->type != XML_TEXT_NODE) {
            throw std::runtime_error("node of type " + std::to_string(child->type) + " in <" + element.name +
                                     ">: the plot writes only elements and text");
        }
    }
    return element;
}

void collect(const XmlElement& root, bool (*match)(const XmlElement&, const std::string&), const std::string& key,
             std::vector<const XmlElement*>& out) {
    // The node is visited before its children, so matches come out in document order.
    if (match(root, key)) out.push_back(&root);
    for (const XmlElement& child : root.children) collect(child, match, key, out);
}

}  // namespace

const std::string* XmlElement::attribute(const std::string& attribute_name) const {
    for (const auto& [name, value] : attributes) {
        if (name == attribute_name) return &value;
    }
    return nullptr;
}

XmlElement parse_xml(const std::string& document) {
    // The function-pointer deleters free the context and the document on every exit, including the
    // throws below.
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) throw std::runtime_error("libxml2 cannot make a parser");
    // No recovery, no network, no entity loading; errors are thrown, not printed.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(xmlCtxtReadMemory(context.get(), document.data(),
                                                                             static_cast<int>(document.size()),
                                                                             "picture.svg", nullptr, options),
                                                           xmlFreeDoc);
    // The parse counts as failed if no tree came back or if the context flagged the input as not
    // well-formed.
    if (!doc || !context->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        // If libxml2 recorded no error, a generic reason is given instead of a line and message.
        throw std::runtime_error(error == nullptr ? std::string("not well-formed")
                                                  : "line " + std::to_string(error->line) + ": " +
                                                        text_of(reinterpret_cast<const xmlChar*>(error->message)));
    }
    // Any DOCTYPE is refused, whether it has an internal or an external subset.
    if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
        throw std::runtime_error("a document type: the plot writes none");
    }
    // Before the root, one comment naming the program that made the picture.
    bool maker_named = false;
    for (xmlNode* node = doc->children; node != nullptr; node = node->next) {
        // Only the first comment qualifies, and only if its content starts with " psdbands-" and
        // the next sibling is an element. For example, "<!-- psdbands-1 -->" has content "
        // psdbands-1". Any later or misplaced comment falls through to the throw.
        const bool maker = !maker_named && node->type == XML_COMMENT_NODE &&
                           text_of(node->content).rfind(" psdbands-", 0) == 0 && node->next != nullptr &&
                           node->next->type == XML_ELEMENT_NODE;
        maker_named = maker_named || maker;
        if (node->type != XML_ELEMENT_NODE && !maker) {
            throw std::runtime_error("node of type " + std::to_string(node->type) +
                                     " beside the root: the plot writes none");
        }
    }
    return element_of(xmlDocGetRootElement(doc.get()));
}

// The class value must equal cls exactly, so class="a b" does not match "a".
std::vector<const XmlElement*> elements_of_class(const XmlElement& root, const std::string& cls) {
    std::vector<const XmlElement*> out;
    collect(
        root,
        [](const XmlElement& e, const std::string& key) {
            const std::string* value = e.attribute("class");
            return value != nullptr && *value == key;
        },
        cls, out);
    return out;
}

std::vector<const XmlElement*> elements_named(const XmlElement& root, const std::string& name) {
    std::vector<const XmlElement*> out;
    collect(
        root, [](const XmlElement& e, const std::string& key) { return e.name == key; }, name, out);
    return out;
}

}  // namespace psdbands::test
