// The XML document on libxml2, set up as the Windows DOM behaves by default: no DTD, nothing
// external, no network, white-space-only text between elements dropped.
#include "../CodePage.h"
#include "../XmlDocument.h"

#include <algorithm>
#include <cstring>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/tree.h>

namespace plat {

namespace {

// libxml2 gives null where a text is absent; that becomes an empty string here.
std::u16string FromXml(const xmlChar *text) {
  return text ? Utf8ToWide(reinterpret_cast<const char *>(text)) : std::u16string();
}

// Built from the prefix as written, not from the namespace URI: prefix "p" and local name "a" give
// "p:a", while a default namespace has no prefix and gives plain "a".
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
    // A lead byte is decoded together with its continuation bytes (10xxxxxx), since one alone has
    // no meaning. A four-byte character becomes a surrogate pair, so `at` then moves by 2.
    size_t end = from + 1;
    while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80)
      ++end;
    const std::u16string units = Utf8ToWide(bytes.substr(from, end - from));
    // `at` moves only past matched units and so stays within the name, which substr requires. A
    // name that ends early yields a shorter piece and compares unequal.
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
  // For "p:item" and prefix "p", `at` goes to 1 after the prefix, 2 after the colon and 6 after
  // the local name, which is the whole length.
  size_t at = 0;
  if (prefixed) {
    if (!MatchUtf8(ns->prefix, name, at) || at >= name.size() || name[at] != u':')
      return false;
    ++at;
  }
  // The length test refuses a name that merely begins with the local name: "Clip" against
  // "ClipSet" stops at 4 of 7.
  return MatchUtf8(local, name, at) && at == name.size();
}

// Indexes the elements as the parser makes them, while each is fresh in the cache. The parser
// keeps names in its dictionary, so a name's number is looked up once per spelling.
class CIndexing {
public:
  explicit CIndexing(CXmlIndex &index) : m_index(index) {}

  // False when an element was not made or could not be indexed.
  bool Complete() const { return !m_broken; }

  static void Start(void *context, const xmlChar *local, const xmlChar *prefix,
                    const xmlChar *uri, int namespaces, const xmlChar **namespaceList,
                    int attributes, int defaulted, const xmlChar **attributeList) {
    auto *parser = static_cast<xmlParserCtxtPtr>(context);
    auto &self = *static_cast<CIndexing *>(parser->_private);
    const xmlNode *parent = parser->node;
    xmlSAX2StartElementNs(context, local, prefix, uri, namespaces, namespaceList, attributes,
                          defaulted, attributeList);
    const xmlNode *made = parser->node;
    const bool indexed = made && made != parent && made->type == XML_ELEMENT_NODE &&
                         self.m_index.Enter(made, self.Number(made));
    self.m_broken = self.m_broken || !indexed;
    self.m_open.push_back(indexed);
  }

  static void End(void *context, const xmlChar *local, const xmlChar *prefix,
                  const xmlChar *uri) {
    auto *parser = static_cast<xmlParserCtxtPtr>(context);
    auto &self = *static_cast<CIndexing *>(parser->_private);
    if (!self.m_open.empty()) {
      if (self.m_open.back())
        self.m_index.Leave();
      self.m_open.pop_back();
    }
    xmlSAX2EndElementNs(context, local, prefix, uri);
  }

private:
  struct CSpelling {
    const xmlChar *prefix, *local;
    uint32_t number;
  };

  uint32_t Number(const xmlNode *node) {
    const xmlChar *prefix = node->ns ? node->ns->prefix : nullptr;
    for (const CSpelling &s : m_spellings)
      if (s.local == node->name && s.prefix == prefix)
        return s.number;
    const uint32_t n = m_index.NameNumber(QualifiedName(node));
    if (m_spellings.size() < 64) // a document of many names is looked up by text
      m_spellings.push_back({prefix, node->name, n});
    return n;
  }

  CXmlIndex &m_index;
  std::vector<CSpelling> m_spellings;
  std::vector<bool> m_open; // whether each open element was indexed
  bool m_broken = false;
};

// The parts of a text, handed to the parser in turn as a file's reads would be.
struct CPieces {
  std::string_view parts[2];
  size_t part = 0;
};

int ReadPieces(void *context, char *buffer, int size) {
  auto &pieces = *static_cast<CPieces *>(context);
  while (pieces.part < 2 && pieces.parts[pieces.part].empty())
    ++pieces.part;
  if (pieces.part >= 2 || size <= 0)
    return 0;
  std::string_view &part = pieces.parts[pieces.part];
  const size_t n = std::min(part.size(), static_cast<size_t>(size));
  std::memcpy(buffer, part.data(), n);
  part.remove_prefix(n);
  return static_cast<int>(n);
}

// The parser stops at a document type declaration, before reading anything it declares.
void RefuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
  // xmlNewParserCtxt makes the context its own SAX user data, hence the cast. Clearing wellFormed
  // makes Parse refuse whatever tree was built so far.
  auto *parser = static_cast<xmlParserCtxtPtr>(context);
  parser->wellFormed = 0;
  xmlStopParser(parser);
}

class CXmlDocumentLibxml2 final : public IXmlDocument {
public:
  ~CXmlDocumentLibxml2() override {
    m_index = CXmlIndex();
    if (m_doc)
      xmlFreeDoc(m_doc);
  }

  bool Parse(std::string_view ansiText) override {
    if (m_doc)
      return false;
    // The parser reads UTF-8 without the declared encoding. ASCII text in a code page that keeps
    // it is its own UTF-8: it goes to the parser as it stands, around the declaration's encoding.
    CPieces pieces;
    std::string head, tail;
    size_t start = 0, end = 0;
    if (AnsiKeepsAscii() && IsAsciiText(ansiText)) {
      if (!FindDeclaredEncoding(ansiText, start, end))
        start = end = 0;
      pieces = {{ansiText.substr(0, start), ansiText.substr(end)}};
    } else {
      const std::u16string wide = FileTextToWide(ansiText);
      if (!FindDeclaredEncoding(wide, start, end))
        start = end = 0;
      head = WideToUtf8(std::u16string_view(wide).substr(0, start));
      tail = WideToUtf8(std::u16string_view(wide).substr(end));
      pieces = {{head, tail}};
    }
    if (pieces.parts[0].size() + pieces.parts[1].size() > static_cast<size_t>(INT32_MAX))
      return false;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
      return false;
    parser->sax->internalSubset = RefuseDocumentType;
    CIndexing indexing(m_index);
    parser->_private = &indexing;
    parser->sax->startElementNs = CIndexing::Start;
    parser->sax->endElementNs = CIndexing::End;
    xmlDocPtr doc = xmlCtxtReadIO(parser, ReadPieces, nullptr, &pieces, nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                      XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    const bool ok = doc && parser->wellFormed && !doc->intSubset && !doc->extSubset &&
                    xmlDocGetRootElement(doc) && indexing.Complete() &&
                    m_index.Root() && m_index.Node(m_index.Root()) == xmlDocGetRootElement(doc);
    xmlFreeParserCtxt(parser);
    if (!ok) {
      m_index = CXmlIndex();
      if (doc)
        xmlFreeDoc(doc);
      return false;
    }
    m_doc = doc;
    return true;
  }

  const CXmlIndex &Elements() const override { return m_index; }

  bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) override {
    CValue text;
    if (!AttributeValue(element, name, text))
      return false;
    value = Utf8ToWide(text.utf8);
    return true;
  }

  bool AttributeValue(XmlElement element, std::u16string_view name, CValue &value) override {
    if (!element)
      return false;
    for (const xmlAttr *attr = Node(element)->properties; attr; attr = attr->next) {
      if (!IsNamed(attr->ns, attr->name, name))
        continue;
      value = CValue();
      const xmlNode *only = attr->children;
      if (only && !only->next && only->type == XML_TEXT_NODE) { // the usual value: one text
        value.utf8 = Bytes(only->content);
        return true;
      }
      xmlChar *text = xmlNodeListGetString(m_doc, attr->children, 1);
      m_value = Bytes(text);
      xmlFree(text);
      value.utf8 = m_value;
      return true;
    }
    return false;
  }

  std::u16string Text(XmlElement element) override {
    if (!element)
      return {};
    // Joins the text of all nested nodes, not just the direct children, into a copy owned here.
    xmlChar *content = xmlNodeGetContent(Node(element));
    std::u16string text = FromXml(content);
    xmlFree(content);
    return TrimXmlSpace(text);
  }

private:
  const xmlNode *Node(XmlElement element) const {
    return static_cast<const xmlNode *>(m_index.Node(element));
  }

  static std::string_view Bytes(const xmlChar *text) {
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
  }

  xmlDocPtr m_doc = nullptr;
  CXmlIndex m_index;
  std::string m_value; // an attribute value the parser holds in pieces
};

} // namespace

std::unique_ptr<IXmlDocument> CreateXmlDocument() {
  // Sets up the library's global state before the first parser; repeated calls do nothing more.
  xmlInitParser();
  return std::make_unique<CXmlDocumentLibxml2>();
}

} // namespace plat
