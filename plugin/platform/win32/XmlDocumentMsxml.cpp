// The XML document on MSXML 6.0's DOM document, through COM (initialised by the caller).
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

class CXmlDocumentMsxml final : public IXmlDocument {
public:
  explicit CXmlDocumentMsxml(IXMLDOMDocument *doc) : m_doc(doc) {}
  ~CXmlDocumentMsxml() override {
    for (IXMLDOMElement *element : m_elements)
      element->Release();
    m_doc->Release();
  }

  bool Parse(std::u16string_view text) override {
    if (m_parsed)
      return false;
    m_parsed = true;
    m_doc->put_async(VARIANT_FALSE);
    m_doc->put_validateOnParse(VARIANT_FALSE);
    m_doc->put_resolveExternals(VARIANT_FALSE);
    CBstr source(RemoveDeclaredEncoding(text));
    if (!source.Get() && !text.empty())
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
    if (!element)
      return false;
    CBstr attribute(name);
    VARIANT result;
    VariantInit(&result);
    const bool present =
        SUCCEEDED(Element(element)->getAttribute(attribute.Get(), &result)) && result.vt == VT_BSTR;
    if (present)
      value.assign(reinterpret_cast<const char16_t *>(result.bstrVal),
                   SysStringLen(result.bstrVal));
    VariantClear(&result);
    return present;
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
  std::vector<IXMLDOMElement *> m_elements; // every element handed out, released with the document
};

} // namespace

std::unique_ptr<IXmlDocument> CreateXmlDocument() {
  IXMLDOMDocument *doc = nullptr;
  if (FAILED(CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                              reinterpret_cast<void **>(&doc))) ||
      !doc)
    return nullptr;
  return std::make_unique<CXmlDocumentMsxml>(doc);
}

} // namespace plat
