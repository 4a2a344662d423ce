// The XML document on MSXML 6.0's DOM document, through COM (initialised by the caller).
#include "../CodePage.h"
#include "../XmlDocument.h"

#include <objbase.h>

#include <msxml2.h>
#include <oleauto.h>

namespace plat {

namespace {

// DOMDocument60; the cross compiler's headers do not name it.
const CLSID kClsidDomDocument60 = {
    0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

// A BSTR for the time of one call.
class CBstr {
public:
  explicit CBstr(std::u16string_view text)
      : m_text(SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.data()),
                                 static_cast<UINT>(text.size()))) {}
  CBstr() = default;
  // Takes over a string made by SysAllocString*.
  static void Adopt(CBstr &to, BSTR owned) {
    SysFreeString(to.m_text);
    to.m_text = owned;
  }
  CBstr(const CBstr &) = delete;
  CBstr &operator=(const CBstr &) = delete;
  ~CBstr() { SysFreeString(m_text); }
  BSTR Get() const { return m_text; }
  BSTR *Out() { return &m_text; }
  std::u16string Text() const {
    return m_text ? std::u16string(reinterpret_cast<const char16_t *>(m_text), SysStringLen(m_text))
                  : std::u16string();
  }

private:
  BSTR m_text = nullptr;
};

// The text as a UTF-16 string without the encoding of its declaration, since the DOM reads a
// string as it stands; null when it cannot be made. ASCII text in a code page that keeps it is
// widened unit by unit straight into the string.
BSTR WithoutDeclaredEncoding(std::string_view ansiText) {
  size_t start = 0, end = 0;
  if (AnsiKeepsAscii() && IsAsciiText(ansiText)) {
    if (!FindDeclaredEncoding(ansiText, start, end))
      start = end = 0;
    const size_t length = ansiText.size() - (end - start);
    if (length > UINT32_MAX / 4)
      return nullptr;
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (!text)
      return nullptr;
    size_t at = 0;
    for (size_t i = 0; i < ansiText.size(); ++i)
      if (i < start || i >= end)
        text[at++] = static_cast<OLECHAR>(ansiText[i]);
    return text;
  }
  std::u16string wide = FileTextToWide(ansiText);
  if (FindDeclaredEncoding(wide, start, end))
    wide.erase(start, end - start);
  if (wide.size() > UINT32_MAX / 4)
    return nullptr;
  return SysAllocStringLen(reinterpret_cast<const OLECHAR *>(wide.data()),
                           static_cast<UINT>(wide.size()));
}

class CXmlDocumentMsxml final : public IXmlDocument {
public:
  explicit CXmlDocumentMsxml(IXMLDOMDocument *doc) : m_doc(doc) { VariantInit(&m_value); }
  ~CXmlDocumentMsxml() override {
    VariantClear(&m_value);
    for (IXMLDOMElement *element : m_elements)
      element->Release();
    m_doc->Release();
  }

  bool Parse(std::string_view ansiText) override {
    if (m_parsed)
      return false;
    m_parsed = true;
    m_doc->put_async(VARIANT_FALSE);
    m_doc->put_validateOnParse(VARIANT_FALSE);
    m_doc->put_resolveExternals(VARIANT_FALSE);
    CBstr source;
    CBstr::Adopt(source, WithoutDeclaredEncoding(ansiText));
    if (!source.Get() && !ansiText.empty())
      return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(m_doc->loadXML(source.Get(), &loaded)) || loaded != VARIANT_TRUE)
      return false;
    IXMLDOMDocumentType *doctype = nullptr;
    if (SUCCEEDED(m_doc->get_doctype(&doctype)) && doctype) {
      doctype->Release();
      return false;
    }
    IXMLDOMElement *root = nullptr;
    if (FAILED(m_doc->get_documentElement(&root)) || !root)
      return false;
    m_elements.push_back(root);
    if (!IndexElements(root)) {
      m_index = CXmlIndex();
      return false;
    }
    return true;
  }

  const CXmlIndex &Elements() const override { return m_index; }

  // Indexes `root` and every element below it in document order, holding each element's
  // interface from this one walk; without recursion. False when a DOM call fails.
  bool IndexElements(IXMLDOMElement *root) {
    struct COpen {
      IXMLDOMNode *next; // the next node to look at below the open element, or null
    };
    std::vector<COpen> open;
    if (!Enter(root))
      return false;
    open.push_back({FirstChild(root)});
    while (!open.empty()) {
      IXMLDOMNode *node = open.back().next;
      if (!node) {
        m_index.Leave();
        open.pop_back();
        continue;
      }
      open.back().next = NextSibling(node);
      IXMLDOMElement *element = nullptr;
      DOMNodeType type = NODE_INVALID;
      if (SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT &&
          SUCCEEDED(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void **>(&element))) &&
          element) {
        m_elements.push_back(element);
        if (!Enter(element)) {
          node->Release();
          for (COpen &o : open)
            if (o.next)
              o.next->Release();
          return false;
        }
        open.push_back({FirstChild(element)});
      }
      node->Release();
    }
    return true;
  }

  bool Enter(IXMLDOMElement *element) {
    CBstr name;
    if (FAILED(element->get_nodeName(name.Out())))
      return false;
    const std::u16string_view text(reinterpret_cast<const char16_t *>(name.Get()),
                                   name.Get() ? SysStringLen(name.Get()) : 0);
    return m_index.Enter(element, m_index.NameNumber(text));
  }
  static IXMLDOMNode *FirstChild(IXMLDOMNode *node) {
    IXMLDOMNode *child = nullptr;
    return SUCCEEDED(node->get_firstChild(&child)) ? child : nullptr;
  }
  static IXMLDOMNode *NextSibling(IXMLDOMNode *node) {
    IXMLDOMNode *next = nullptr;
    return SUCCEEDED(node->get_nextSibling(&next)) ? next : nullptr;
  }

  bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) override {
    CValue text;
    if (!AttributeValue(element, name, text))
      return false;
    value.assign(text.utf16);
    return true;
  }

  bool AttributeValue(XmlElement element, std::u16string_view name, CValue &value) override {
    if (!element)
      return false;
    CBstr attribute(name);
    VariantClear(&m_value);
    if (FAILED(Element(element)->getAttribute(attribute.Get(), &m_value)) ||
        m_value.vt != VT_BSTR)
      return false;
    value = CValue();
    value.wide = true;
    if (m_value.bstrVal)
      value.utf16 = std::u16string_view(reinterpret_cast<const char16_t *>(m_value.bstrVal),
                                        SysStringLen(m_value.bstrVal));
    return true;
  }

  std::u16string Text(XmlElement element) override {
    CBstr content;
    if (!element || FAILED(Element(element)->get_text(content.Out())))
      return {};
    return TrimXmlSpace(content.Text());
  }

private:
  IXMLDOMElement *Element(XmlElement element) const {
    return static_cast<IXMLDOMElement *>(const_cast<void *>(m_index.Node(element)));
  }

  IXMLDOMDocument *m_doc;
  bool m_parsed = false;
  CXmlIndex m_index;
  VARIANT m_value; // the attribute value last read
  std::vector<IXMLDOMElement *> m_elements; // every element handed out, released with the document
};

} // namespace

// Returns null when the object cannot be created, for instance when COM is not initialised on this
// thread, so the caller must test the result.
std::unique_ptr<IXmlDocument> CreateXmlDocument() {
  IXMLDOMDocument *doc = nullptr;
  if (FAILED(CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                              reinterpret_cast<void **>(&doc))) ||
      !doc)
    return nullptr;
  return std::make_unique<CXmlDocumentMsxml>(doc);
}

} // namespace plat
