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

std::u16string QualifiedName(const xmlAttr *attr) {
  std::u16string name = FromXml(attr->name);
  if (attr->ns && attr->ns->prefix)
    name = FromXml(attr->ns->prefix) + u":" + name;
  return name;
}

// True when the node's qualified name is `name` (UTF-8), compared without making a text.
bool HasQualifiedName(const xmlNode *node, std::string_view name) {
  std::string_view local(reinterpret_cast<const char *>(node->name));
  if (node->ns && node->ns->prefix) {
    std::string_view prefix(reinterpret_cast<const char *>(node->ns->prefix));
    return name.size() == prefix.size() + 1 + local.size() &&
           name.substr(0, prefix.size()) == prefix && name[prefix.size()] == ':' &&
           name.substr(prefix.size() + 1) == local;
  }
  return name == local;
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
    return true;
  }

  XmlElement Root() override { return m_doc ? xmlDocGetRootElement(m_doc) : nullptr; }

  std::u16string Name(XmlElement element) override {
    return element ? QualifiedName(Node(element)) : std::u16string();
  }

  std::vector<XmlElement> Descendants(XmlElement element, std::u16string_view name) override {
    std::vector<XmlElement> found;
    if (!element)
      return found;
    // Depth first in document order, without recursion.
    const std::string wanted = WideToUtf8(name);
    const xmlNode *top = Node(element);
    const xmlNode *node = top->children;
    while (node) {
      if (node->type == XML_ELEMENT_NODE && HasQualifiedName(node, wanted))
        found.push_back(node);
      if (node->type == XML_ELEMENT_NODE && node->children) {
        node = node->children;
        continue;
      }
      while (node && node != top && !node->next)
        node = node->parent;
      if (!node || node == top)
        break;
      node = node->next;
    }
    return found;
  }

  bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) override {
    if (!element)
      return false;
    for (const xmlAttr *attr = Node(element)->properties; attr; attr = attr->next) {
      if (QualifiedName(attr) != name)
        continue;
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
  static const xmlNode *Node(XmlElement element) { return static_cast<const xmlNode *>(element); }

  xmlDocPtr m_doc = nullptr;
};

} // namespace

std::unique_ptr<IXmlDocument> CreateXmlDocument() {
  xmlInitParser();
  return std::make_unique<CXmlDocumentLibxml2>();
}

} // namespace plat
