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
  // Get() is null afterwards when the allocation failed.
  explicit CBstr(std::u16string_view text)
      : m_text(SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.data()),
                                 static_cast<UINT>(text.size()))) {}
  CBstr() = default;
  CBstr(const CBstr &) = delete;
  CBstr &operator=(const CBstr &) = delete;
  ~CBstr() { SysFreeString(m_text); }
  BSTR Get() const { return m_text; }
  // Meant for a CBstr that is still empty: a string already held would be overwritten without
  // being freed.
  BSTR *Out() { return &m_text; }
  // The stored length is used rather than a search for a terminator, so embedded nulls survive.
  std::u16string Text() const {
    return m_text ? std::u16string(reinterpret_cast<const char16_t *>(m_text), SysStringLen(m_text))
                  : std::u16string();
  }

private:
  BSTR m_text = nullptr;
};

// Takes over the caller's reference to the document. Each element obtained keeps one reference in
// m_elements until the destructor, so handles last as long as this object and callers release
// nothing.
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
    // Set before anything can fail, so a failed parse uses up the object's single attempt.
    m_parsed = true;
    // Loading must be synchronous, since the tree is examined right after loadXML returns.
    m_doc->put_async(VARIANT_FALSE);
    m_doc->put_validateOnParse(VARIANT_FALSE);
    m_doc->put_resolveExternals(VARIANT_FALSE);
    CBstr source(RemoveDeclaredEncoding(text));
    // Null for a non-empty text means that the allocation failed.
    if (!source.Get() && !text.empty())
      return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // Malformed XML comes back as S_FALSE, which FAILED does not catch, so the loaded flag is
    // tested too.
    if (FAILED(m_doc->loadXML(source.Get(), &loaded)) || loaded != VARIANT_TRUE)
      return false;
    IXMLDOMDocumentType *doctype = nullptr;
    // A document without a type declaration also gives a success code, with a null pointer; only a
    // real one is refused.
    if (SUCCEEDED(m_doc->get_doctype(&doctype)) && doctype) {
      doctype->Release();
      return false;
    }
    IXMLDOMElement *root = nullptr;
    if (FAILED(m_doc->get_documentElement(&root)) || !root)
      return false;
    // The reference from get_documentElement moves into m_elements; m_root merely points to the
    // same element.
    m_elements.push_back(root);
    m_root = root;
    return true;
  }

  XmlElement Root() override { return m_root; }

  std::u16string Name(XmlElement element) override {
    CBstr name;
    if (!element || FAILED(Element(element)->get_nodeName(name.Out())))
      return {};
    return name.Text();
  }

  std::vector<XmlElement> Descendants(XmlElement element, std::u16string_view name) override {
    std::vector<XmlElement> found;
    IXMLDOMNodeList *list = nullptr;
    CBstr tag(name);
    if (!element || FAILED(Element(element)->getElementsByTagName(tag.Get(), &list)) || !list)
      return found;
    long count = 0;
    list->get_length(&count);
    for (long i = 0; i < count; ++i) {
      IXMLDOMNode *node = nullptr;
      if (FAILED(list->get_item(i, &node)) || !node)
        continue;
      // QueryInterface adds a reference of its own, so the node's is released below while the
      // child's is kept.
      IXMLDOMElement *child = nullptr;
      if (SUCCEEDED(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void **>(&child))) &&
          child) {
        // Recorded before the name test, so that a child which fails it is still released by the
        // destructor. Every search therefore adds to the list, even for elements found before.
        m_elements.push_back(child);
        // Some DOMs also match a prefixed name by its local part; the qualified name decides.
        if (Name(child) == name)
          found.push_back(child);
      }
      node->Release();
    }
    list->Release();
    return found;
  }

  bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) override {
    if (!element)
      return false;
    CBstr attribute(name);
    VARIANT result;
    VariantInit(&result);
    // A missing attribute yields a success code with a VT_NULL value, so the type decides. `value`
    // stays untouched in that case.
    const bool present =
        SUCCEEDED(Element(element)->getAttribute(attribute.Get(), &result)) && result.vt == VT_BSTR;
    if (present)
      value.assign(reinterpret_cast<const char16_t *>(result.bstrVal),
                   SysStringLen(result.bstrVal));
    // Frees the returned string, which is why the value is copied first.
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
  // Handles were made from IXMLDOMElement pointers, so casting back to exactly that type is valid.
  // The const is dropped because COM methods are not const.
  static IXMLDOMElement *Element(XmlElement element) {
    return static_cast<IXMLDOMElement *>(const_cast<void *>(element));
  }

  IXMLDOMDocument *m_doc;
  bool m_parsed = false;
  XmlElement m_root = nullptr;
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
