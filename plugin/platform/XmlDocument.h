// Reading XML documents: exactly what the module's file readers need of a DOM.
//
// Both builds behave as the Windows DOM (MSXML 6.0) does by default: a document type declaration
// is refused, nothing external is ever loaded, white space between elements is not kept. The
// encoding named in the XML declaration is ignored: the text is already decoded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// An element of a parsed document; owned by the document, valid while it lives; null for none.
using XmlElement = const void *;

// The elements of a parsed document in document order, with their qualified names, made in one
// walk of the DOM, so that every descendant search is a look-up: the elements below an element
// are the entries from it to its end, and those of one name a range of that name's list.
class CXmlIndex {
public:
  // One element: the DOM's own node, one past the last entry below it, its name's number.
  struct CEntry {
    const void *node;
    uint32_t end;
    uint32_t name;
  };

  // During the walk: an element starts (its descendants follow), the innermost open one ends.
  // False when the document has more elements than an index holds.
  bool Enter(const void *node, uint32_t name);
  void Leave();
  // The number of a qualified name, the same for equal names; new names are numbered on.
  uint32_t NameNumber(std::u16string_view name);

  // The first element (the document element); null when there is none.
  XmlElement Root() const { return m_entries.empty() ? nullptr : &m_entries.front(); }
  const void *Node(XmlElement element) const { return Entry(element).node; }
  const std::u16string &Name(XmlElement element) const { return m_names[Entry(element).name]; }
  // Positions in the list of elements named `name`: those from `first` to `last` (excluded) are
  // the ones below `element`; false when no element has that name.
  bool Below(XmlElement element, std::u16string_view name, const std::vector<uint32_t> *&list,
             size_t &first, size_t &last) const;
  // The same for the name numbered `number`, searched from `hint` (a position of that name's
  // list found before), so that searches in document order cost the distance they move on; the
  // hint becomes `first`.
  void Below(XmlElement element, uint32_t number, const std::vector<uint32_t> *&list, size_t &first,
             size_t &last, size_t &hint) const;
  XmlElement At(uint32_t position) const { return &m_entries[position]; }
  // The positions of the elements of the name numbered `number`, in document order.
  const std::vector<uint32_t> &Named(uint32_t number) const { return m_byName[number]; }
  uint32_t NameCount() const { return static_cast<uint32_t>(m_names.size()); }
  // The number of a name, or -1 when no element has it.
  int64_t FindName(std::u16string_view name) const;

private:
  const CEntry &Entry(XmlElement element) const { return *static_cast<const CEntry *>(element); }

  std::vector<CEntry> m_entries;
  std::vector<uint32_t> m_open;                  // positions of the elements being walked
  std::vector<std::u16string> m_names;           // by number
  std::vector<std::vector<uint32_t>> m_byName;   // positions of the elements, by name number
};

class IXmlDocument {
public:
  virtual ~IXmlDocument() = default;

  // Parses a whole document given in the ANSI code page (decoded as FileTextToWide does); false
  // when it is not well-formed or has a document type declaration. A document parses once.
  virtual bool Parse(std::string_view ansiText) = 0;
  // Every element of the document; empty before a successful Parse.
  virtual const CXmlIndex &Elements() const = 0;
  // The document element; null before a successful Parse.
  XmlElement Root() const { return Elements().Root(); }
  // The element's qualified name ("prefix:name" or "name").
  std::u16string Name(XmlElement element) const {
    return element ? Elements().Name(element) : std::u16string();
  }
  // Every element below `element` (not itself) with that qualified name, in document order.
  std::vector<XmlElement> Descendants(XmlElement element, std::u16string_view name) const;
  // False when the element has no attribute of that qualified name; `value` is then untouched.
  virtual bool Attribute(XmlElement element, std::u16string_view name, std::u16string &value) = 0;
  // The same value as the parser holds it, for reading without a copy: in `utf8` (UTF-8) or in
  // `utf16` (UTF-16, then `wide` is true); valid until the next call on the document.
  struct CValue {
    std::string_view utf8;
    std::u16string_view utf16;
    bool wide = false;
  };
  virtual bool AttributeValue(XmlElement element, std::u16string_view name, CValue &value) = 0;
  // The text of the element and its descendants, without leading and trailing white space.
  virtual std::u16string Text(XmlElement element) = 0;
};

// A new empty document; null when the system's XML parser is not available.
std::unique_ptr<IXmlDocument> CreateXmlDocument();

// Descendant searches of one document in which every element is found once: an element that a
// search returned is passed over by every later search, so that an element nested in another of
// its kind is read where the first search finds it, and nesting never multiplies what is read.
// In a document where no element is returned by two searches, each search gives what
// IXmlDocument::Descendants gives, in the same order. Each search costs the logarithm of the
// document's size and the elements it returns.
class CXmlReadOnce {
public:
  explicit CXmlReadOnce(const IXmlDocument &doc)
      : m_index(doc.Elements()), m_next(m_index.NameCount()), m_hint(m_index.NameCount(), 0) {}

  // Every element below `element` with that qualified name not returned before, in document
  // order; from now on they count as returned.
  std::vector<XmlElement> Take(XmlElement element, std::u16string_view name);
  // The first of those, or null; only it counts as returned.
  XmlElement TakeFirst(XmlElement element, std::u16string_view name);
  // Calls `take` with each element Take would return, in order, without making the list; each
  // counts as returned when `take` is called with it. Gives what Take gives as long as `take`
  // searches no element of the same name.
  template <class F> void TakeEach(XmlElement element, std::u16string_view name, F &&take) {
    ForEachNew(element, name, [&](XmlElement e) {
      take(e);
      return true;
    });
  }

private:
  // Calls `take` with each position not returned before from `first` to `last` of the list of
  // that name, in order, until it returns false; those it was called with count as returned.
  template <class F> void ForEachNew(XmlElement element, std::u16string_view name, F &&take);
  // The lists of the name's search (made at its first search); false when no element has it.
  bool Lists(std::u16string_view name, uint32_t &number);

  const CXmlIndex &m_index;
  // By name number: for each position of that name's list, a position at or after it from which
  // the next one not returned is found (itself when not returned); made at a name's first search.
  std::vector<std::vector<uint32_t>> m_next;
  // By name number: where the name's last search started in its list.
  std::vector<size_t> m_hint;
};

template <class F>
void CXmlReadOnce::ForEachNew(XmlElement element, std::u16string_view name, F &&take) {
  uint32_t number = 0;
  if (!element || !Lists(name, number))
    return;
  const std::vector<uint32_t> *list = nullptr;
  size_t first = 0, last = 0;
  m_index.Below(element, number, list, first, last, m_hint[number]);
  std::vector<uint32_t> &next = m_next[number];
  // The next position not returned, at or after `at`; the way there is shortened for later.
  const auto find = [&](size_t at) {
    size_t root = at;
    while (next[root] != root)
      root = next[root];
    while (next[at] != root) {
      const size_t step = next[at];
      next[at] = static_cast<uint32_t>(root);
      at = step;
    }
    return root;
  };
  for (size_t at = find(first); at < last; at = find(at + 1)) {
    next[at] = static_cast<uint32_t>(at + 1);
    if (!take(m_index.At((*list)[at])))
      return;
  }
}

// The text with the encoding pseudo-attribute removed from its XML declaration (when it has
// one); everything else stays as it is.
std::u16string RemoveDeclaredEncoding(std::u16string_view text);
// Where RemoveDeclaredEncoding cuts: the units from `start` to `end` (excluded), the white space
// before the pseudo-attribute included; false when it leaves the text as it is.
bool FindDeclaredEncoding(std::string_view text, size_t &start, size_t &end);
bool FindDeclaredEncoding(std::u16string_view text, size_t &start, size_t &end);
// Whether every byte is below 0x80.
bool IsAsciiText(std::string_view bytes);
// Whether the ANSI code page turns every ASCII byte into the same code point, so that ASCII text
// is its own UTF-8 and UTF-16 form.
bool AnsiKeepsAscii();
// The text without leading and trailing XML white space (blank, tab, carriage return, line feed).
std::u16string TrimXmlSpace(std::u16string_view text);

} // namespace plat
