// The XML document on libxml2, set up as the Windows DOM behaves by default: no DTD, nothing
// external, no network, white-space-only text between elements dropped.
#include "../CodePage.h"
#include "../XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace plat {

namespace {

std::u16string FromXml(const xmlChar *text) {
  return text ? Utf8ToWide(reinterpret_cast<const char *>(text)) : std::u16string();
}

std::u16string QualifiedName(const xmlNode *node) {
  std::u16string name = FromXml(node->name);
  if (node->ns && node->ns->prefix)
    name = FromXml(node->ns->prefix) + u":" + name;
  return name;
}

// Whether the UTF-8 text starts `name` at `at` (moved past it); decoded as Utf8ToWide does,
// without making a copy.
bool MatchUtf8(const xmlChar *text, std::u16string_view name, size_t &at) {
  const std::string_view bytes(reinterpret_cast<const char *>(text));
  for (size_t i = 0; i < bytes.size();) {
    const size_t from = i;
    if (static_cast<unsigned char>(bytes[i]) < 0x80) { // the common case: one unit
      if (at >= name.size() || name[at] != static_cast<char16_t>(bytes[i]))
        return false;
      ++at;
      ++i;
      continue;
    }
    size_t end = from + 1;
    while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80)
      ++end;
    const std::u16string units = Utf8ToWide(bytes.substr(from, end - from));
    if (name.substr(at, units.size()) != units)
      return false;
    at += units.size();
    i = end;
  }
  return true;
}

// Whether the qualified name ("prefix:name" or "name") of a node or attribute is `name`.
bool IsNamed(const xmlNs *ns, const xmlChar *local, std::u16string_view name) {
  const bool prefixed = ns && ns->prefix;
  // An ASCII character of the name comes only from the same byte.
  const xmlChar first = prefixed ? (ns->prefix[0] ? ns->prefix[0] : ':') : local[0];
  if (!name.empty() && name[0] < 0x80 && first != name[0])
    return false;
  size_t at = 0;
  if (prefixed) {
    if (!MatchUtf8(ns->prefix, name, at) || at >= name.size() || name[at] != u':')
      return false;
    ++at;
  }
  return MatchUtf8(local, name, at) && at == name.size();
}

// Indexes the element `top` and every element below it in document order, without recursion.
// The parser keeps names in its dictionary, so a name's number is looked up once per spelling.
bool IndexElements(const xmlNode *top, CXmlIndex &index) {
  struct CSpelling {
    const xmlChar *prefix, *local;
    uint32_t number;
  };
  std::vector<CSpelling> spellings;
  const auto number = [&](const xmlNode *node) {
    const xmlChar *prefix = node->ns ? node->ns->prefix : nullptr;
    for (const CSpelling &s : spellings)
      if (s.local == node->name && s.prefix == prefix)
        return s.number;
    const uint32_t n = index.NameNumber(QualifiedName(node));
    if (spellings.size() < 64) // a document of many names is looked up by text
      spellings.push_back({prefix, node->name, n});
    return n;
  };
  const xmlNode *node = top;
  while (node) {
    if (!index.Enter(node, number(node)))
      return false;
    const xmlNode *child = node->children;
    while (child && child->type != XML_ELEMENT_NODE)
      child = child->next;
    if (child) {
      node = child;
      continue;
    }
    // No element below: close this one and every ancestor whose elements are all walked.
    for (;;) {
      index.Leave();
      if (node == top)
        return true;
      const xmlNode *next = node->next;
      while (next && next->type != XML_ELEMENT_NODE)
        next = next->next;
      if (next) {
        node = next;
        break;
      }
      node = node->parent;
    }
  }
  return true;
}

// The parser stops at a document type declaration, before reading anything it declares.
void RefuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
  auto *parser = static_cast<xmlParserCtxtPtr>(context);
  parser->wellFormed = 0;
  xmlStopParser(parser);
}

class CXmlDocumentLibxml2 final : public IXmlDocument {
public:
  ~CXmlDocumentLibxml2() override {
    if (m_doc)
      xmlFreeDoc(m_doc);
  }

  bool Parse(std::u16string_view text) override {
    if (m_doc)
      return false;
    const std::string utf8 = WideToUtf8(RemoveDeclaredEncoding(text));
    if (utf8.size() > static_cast<size_t>(INT32_MAX))
      return false;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
      return false;
    parser->sax->internalSubset = RefuseDocumentType;
    xmlDocPtr doc =
        xmlCtxtReadMemory(parser, utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    const bool ok = doc && parser->wellFormed && !doc->intSubset && !doc->extSubset &&
                    xmlDocGetRootElement(doc);
    xmlFreeParserCtxt(parser);
    if (!ok) {
      if (doc)
        xmlFreeDoc(doc);
      return false;
    }
    m_doc = doc;
    if (!IndexElements(xmlDocGetRootElement(doc), m_index)) {
      m_index = CXmlIndex();
      return false;
    }
    return true;
  }

  const CXmlIndex &Elements() const override { return m_index; }

  bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) override {
    if (!element)
      return false;
    for (const xmlAttr *attr = Node(element)->properties; attr; attr = attr->next) {
      if (!IsNamed(attr->ns, attr->name, name))
        continue;
      const xmlNode *only = attr->children;
      if (only && !only->next && only->type == XML_TEXT_NODE) { // the usual value: one text
        value = FromXml(only->content);
        return true;
      }
      xmlChar *text = xmlNodeListGetString(m_doc, attr->children, 1);
      value = FromXml(text);
      xmlFree(text);
      return true;
    }
    return false;
  }

  std::u16string Text(XmlElement element) override {
    if (!element)
      return {};
    xmlChar *content = xmlNodeGetContent(Node(element));
    std::u16string text = FromXml(content);
    xmlFree(content);
    return TrimXmlSpace(text);
  }

private:
  const xmlNode *Node(XmlElement element) const {
    return static_cast<const xmlNode *>(m_index.Node(element));
  }

  xmlDocPtr m_doc = nullptr;
  CXmlIndex m_index;
};

} // namespace

std::unique_ptr<IXmlDocument> CreateXmlDocument() {
  xmlInitParser();
  return std::make_unique<CXmlDocumentLibxml2>();
}

} // namespace plat
