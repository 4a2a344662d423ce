#include "ClipPoseXml.h"

#include "../common/TextFunctions.h"
#include "../platform/CodePage.h"
#include "../platform/Com.h"
#include "../platform/Files.h"
#include "../platform/XmlDocument.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <type_traits>

namespace lwp::poseclip {

namespace {

using plat::CXmlReadOnce;
using plat::IXmlDocument;
using plat::XmlElement;

template <class Char> bool IsCSpace(Char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
template <class Char> bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// Length of the run of digits at `at`.
template <class Char> size_t Digits(std::basic_string_view<Char> text, size_t at) {
  size_t n = 0;
  while (at + n < text.size() && IsDigit(text[at + n]))
    ++n;
  return n;
}

// ParseDecimal of UTF-16 or UTF-8 text: a number's characters are all ASCII, so any other unit
// ends it in either form.
template <class Char> double Decimal(std::basic_string_view<Char> text) {
  size_t at = 0;
  while (at < text.size() && IsCSpace(text[at]))
    ++at;
  const size_t start = at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    ++at;
  const size_t whole = Digits(text, at);
  at += whole;
  size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = Digits(text, at + 1);
    if (whole + fraction > 0)
      at += 1 + fraction;
  }
  if (whole + fraction == 0)
    return 0.0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t e = at + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-'))
      ++e;
    if (const size_t n = Digits(text, e))
      at = e + n;
  }
  // The prefix is ASCII; from_chars takes no plus sign, which can only lead it.
  const size_t from = start + (text[start] == '+' ? 1 : 0);
  double value = 0.0;
  std::errc error{};
  if constexpr (std::is_same_v<Char, char>) {
    error = std::from_chars(text.data() + from, text.data() + at, value).ec;
  } else {
    std::string number(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(at));
    error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
  }
  // Out of range: an underflow is as good as zero, an overflow is no finite number.
  if (error != std::errc() || !std::isfinite(value))
    return 0.0;
  return value;
}

EDataKind KindOf(const std::string &word) {
  const char *const words[] = {"All", "Character", "ClipSet", "Pose"};
  for (int i = 0; i < 4; ++i)
    if (word == words[i])
      return static_cast<EDataKind>(i + 1);
  return kNoKind;
}

class CReader {
public:
  explicit CReader(IXmlDocument &doc) : m_doc(doc), m_once(doc) {}

  // The attribute's bytes in the ANSI code page, at most kMaxTextBytes on a whole character;
  // empty when absent or when a character has no form in the code page. False when absent.
  bool Text(XmlElement e, std::u16string_view name, std::string &out) {
    std::u16string value;
    if (!m_doc.Attribute(e, name, value))
      return false;
    out = plat::IsAnsiRepresentable(value) ? plat::WideToAnsiPrefix(value, kMaxTextBytes) : "";
    return true;
  }
  std::string Text(XmlElement e, std::u16string_view name) {
    std::string out;
    Text(e, name, out);
    return out;
  }
  // False when absent; `out` then keeps its value.
  bool Number(XmlElement e, std::u16string_view name, double &out) {
    IXmlDocument::CValue value;
    if (!m_doc.AttributeValue(e, name, value))
      return false;
    out = value.wide ? Decimal(value.utf16) : Decimal(value.utf8);
    return true;
  }
  // The elements of that name below `e`: each element of a file is read once, where the first
  // search finds it, so that elements nested in others of their kind add nothing twice.
  std::vector<XmlElement> Under(XmlElement e, std::u16string_view name) {
    return m_once.Take(e, name);
  }
  // The same one at a time, for a body that searches no element of that name.
  template <class F> void EachUnder(XmlElement e, std::u16string_view name, F &&read) {
    m_once.TakeEach(e, name, read);
  }

  void ReadBindings(XmlElement element, CClipSet &clipSet) {
    EachUnder(element, u"binddata", [&](XmlElement binddata) {
      BindList &maps = clipSet.cloneMaps.emplace_back();
      EachUnder(binddata, u"map", [&](XmlElement e) {
        CBindMap &map = maps.emplace_back();
        Text(e, u"item", map.item);
        Text(e, u"channel", map.channel);
        Text(e, u"object", map.object);
        Number(e, u"base", map.base);
        Number(e, u"scale", map.scale);
      });
    });
  }

  // Old files keep the bases apart: fcurve i of the first basedata holds channel i's base.
  void ReadBaseData(XmlElement element, CClipSet &clipSet) {
    if (clipSet.cloneMaps.empty())
      return;
    const XmlElement basedata = m_once.TakeFirst(element, u"basedata");
    if (!basedata)
      return;
    BindList &maps = clipSet.cloneMaps[0];
    size_t i = 0;
    EachUnder(basedata, u"fcurve", [&](XmlElement fcurve) {
      if (i < maps.size())
        EachUnder(fcurve, u"key", [&](XmlElement key) {
          maps[i].base = 0.0;
          Number(key, u"value", maps[i].base);
          maps[i].scale = 1.0;
        });
      ++i;
    });
  }

  void ReadPoses(XmlElement element, CClipSet &clipSet) {
    EachUnder(element, u"clipdata", [&](XmlElement clipdata) {
      CClipData &pose = clipSet.poses.emplace_back();
      pose.name = Text(clipdata, u"name");
      EachUnder(clipdata, u"fcurve", [&](XmlElement fcurve) {
        EachUnder(fcurve, u"key", [&](XmlElement key) {
          double value = 0.0;
          Number(key, u"value", value);
          pose.values.push_back(value);
        });
      });
    });
  }

  void ReadClipSets(XmlElement parent, CPoseCharacter &character) {
    for (XmlElement element : Under(parent, u"clipset")) {
      CClipSet &clipSet = character.clipSets.emplace_back();
      clipSet.name = Text(element, u"name");
      ReadBindings(element, clipSet);
      ReadBaseData(element, clipSet);
      ReadPoses(element, clipSet);
      // Repairs what breaks the parallel lists (missing names, repeated channels, short or long
      // clone lists and poses), so that every consumer can rely on them.
      clipSet.Normalize();
      clipSet.Sort();
      if (!clipSet.IsValid())
        character.clipSets.pop_back();
    }
  }

  void ReadCategory(XmlElement category, CClipPoseFile &file) {
    if (file.format == "1.0") {
      // The old layout: clip sets straight under the category, into one unnamed character.
      ReadClipSets(category, file.characters.emplace_back());
      return;
    }
    for (XmlElement element : Under(category, u"character")) {
      CPoseCharacter &character = file.characters.emplace_back();
      character.names.front() = Text(element, u"name");
      for (XmlElement clone : Under(element, u"clone"))
        character.names.push_back(Text(clone, u"name"));
      ReadClipSets(element, character);
    }
  }

private:
  IXmlDocument &m_doc;
  CXmlReadOnce m_once;
};

} // namespace

double ParseDecimal(std::u16string_view text) {
  return Decimal(text);
}

bool ReadClipPoseXml(CClipPoseFile &file, const char *text) {
  file.format.clear();
  file.kind = kNoKind;
  file.characters.clear();
  std::unique_ptr<IXmlDocument> doc = plat::CreateXmlDocument();
  if (!doc || !doc->Parse(text ? text : ""))
    return false;
  const XmlElement root = doc->Root();
  if (doc->Name(root) != u"docroot")
    return true;
  const std::vector<XmlElement> categories = doc->Descendants(root, u"category");
  if (categories.empty())
    return true;
  CReader reader(*doc);
  reader.Text(categories.front(), u"format", file.format);
  file.kind = KindOf(reader.Text(categories.front(), u"data"));
  reader.ReadCategory(categories.front(), file);
  return true;
}

bool LoadClipPoseFile(const std::string &path, CClipPoseFile &file) {
  std::string text;
  if (!plat::ReadWholeFile(path, text))
    return false;
  plat::CComScope com;
  return ReadClipPoseXml(file, text.c_str());
}

void NameLegacyCharacters(CClipPoseFile &file, const std::string &baseName) {
  if (file.format == kClipPoseFormat)
    return;
  for (size_t i = 0; i < file.characters.size(); ++i)
    file.characters[i].names.front() =
        i == 0 ? baseName : baseName + " (" + std::to_string(i) + ")";
}

} // namespace lwp::poseclip
