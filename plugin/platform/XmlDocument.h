// Reading XML documents: exactly what the module's file readers need of a DOM.
//
// Both builds behave as the Windows DOM (MSXML 6.0) does by default: a document type declaration
// is refused, nothing external is ever loaded, white space between elements is not kept. The
// encoding named in the XML declaration is ignored: the text is already decoded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// An element of a parsed document; owned by the document, valid while it lives; null for none.
using XmlElement = const void *;

class IXmlDocument {
public:
  virtual ~IXmlDocument() = default;

  // Parses a whole document; false when it is not well-formed or has a document type
  // declaration. A document parses once.
  virtual bool Parse(std::u16string_view text) = 0;
  // The document element; null before a successful Parse.
  virtual XmlElement Root() = 0;
  // The element's qualified name ("prefix:name" or "name").
  virtual std::u16string Name(XmlElement element) = 0;
  // Every element below `element` (not itself) with that qualified name, in document order.
  virtual std::vector<XmlElement> Descendants(XmlElement element, std::u16string_view name) = 0;
  // The same for two names at once, each into its own list (emptied first); a DOM that can
  // walks the element's descendants once for both.
  virtual void Descendants(XmlElement element, std::u16string_view first,
                           std::vector<XmlElement> &firstFound, std::u16string_view second,
                           std::vector<XmlElement> &secondFound) {
    firstFound = Descendants(element, first);
    secondFound = Descendants(element, second);
  }
  // False when the element has no attribute of that qualified name; `value` is then untouched.
  virtual bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) = 0;
  // The text of the element and its descendants, without leading and trailing white space.
  virtual std::u16string Text(XmlElement element) = 0;
};

// A new empty document; null when the system's XML parser is not available.
std::unique_ptr<IXmlDocument> CreateXmlDocument();

// The text with the encoding pseudo-attribute removed from its XML declaration (when it has
// one); everything else stays as it is.
std::u16string RemoveDeclaredEncoding(std::u16string_view text);
// The text without leading and trailing XML white space (blank, tab, carriage return, line feed).
std::u16string TrimXmlSpace(std::u16string_view text);

} // namespace plat
