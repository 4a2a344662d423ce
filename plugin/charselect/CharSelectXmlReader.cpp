/*
 * Turns charSelectPanel XML into character records, from a given path or from a file chosen in a
 * requester. Both ways meet in ReadFileWithCom, which loads the text, starts COM and calls
 * ReadCharSelectXml. That checks the document and gives its first category to CReader, which walks
 * down through characters, tabs and buttons. An absent attribute leaves the field's default in
 * place.
 */
#include "CharSelectTexts.h"
#include "CharSelectXml.h"
#include "XmlValues.h"

#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"
#include "../platform/CodePage.h"
#include "../platform/Com.h"
#include "../platform/Files.h"
#include "../platform/XmlDocument.h"

#include <lwhost.h>

#include <cmath>
#include <cstring>

namespace lwp::csp {

namespace {

using plat::CXmlReadOnce;
using plat::IXmlDocument;
using plat::XmlElement;

// The bytes of the text in the ANSI code page, cut on a whole character to at most maxBytes.
std::string ToBytes(std::u16string_view text, size_t maxBytes) {
  return plat::WideToAnsiPrefix(text, maxBytes);
}

constexpr size_t kMaxTextBytes = 511;

class CReader {
public:
  explicit CReader(IXmlDocument &doc) : m_doc(doc), m_once(doc) {}

  // Text value of an attribute; false when absent. Values are read into one buffer, reused.
  bool Text(XmlElement e, std::u16string_view name, CStr &out) {
    if (!m_doc.Attribute(e, name, m_value))
      return false;
    out.Assign(ToBytes(m_value, kMaxTextBytes).c_str());
    return true;
  }
  bool Int(XmlElement e, std::u16string_view name, int32_t &out) {
    if (!m_doc.Attribute(e, name, m_value))
      return false;
    out = ParseXmlInt(m_value);
    return true;
  }
  // A value that is not finite (nan, inf, 1e999) is never stored: the field keeps its value.
  bool Float(XmlElement e, std::u16string_view name, double &out) {
    // The result tells whether the attribute exists, not whether its value was stored: nalp="inf"
    // returns true and leaves the opacity at 100.
    if (!m_doc.Attribute(e, name, m_value))
      return false;
    const double number = ParseXmlFloat(m_value);
    if (std::isfinite(number))
      out = number;
    return true;
  }
  void Color(XmlElement e, std::u16string_view name, CColor &out) {
    if (m_doc.Attribute(e, name, m_value))
      ParseColor(out, ToBytes(m_value, kMaxTextBytes));
  }
  void ElementText(XmlElement e, CStr &out) {
    out.Assign(ToBytes(m_doc.Text(e), kMaxTextBytes).c_str());
  }

  void ReadButton(XmlElement element, const std::vector<XmlElement> &commands, CButton &b) {
    ElementText(element, b.text);
    // Whole-number x and y are stored first and u and v after them, so the newer pair wins: x="40"
    // with u="41.5" ends as 41.5, and x="40" alone as 40. Nothing is converted here; callers get
    // the format text for that.
    int32_t legacy = 0;
    if (Int(element, u"x", legacy))
      b.u = legacy;
    if (Int(element, u"y", legacy))
      b.v = legacy;
    Float(element, u"u", b.u);
    Float(element, u"v", b.v);
    Int(element, u"w", b.w);
    Int(element, u"h", b.h);
    Color(element, u"tcol", b.tcol);
    Color(element, u"ncol", b.ncol);
    Float(element, u"nalp", b.nalp);
    Color(element, u"scol", b.scol);
    Float(element, u"salp", b.salp);
    Int(element, u"unsel", b.unsel);
    Int(element, u"clone", b.clone);
    for (XmlElement command : commands)
      ElementText(command, b.commands.Add());
  }

  void ReadTab(XmlElement element, CTab &tab) {
    Text(element, u"name", tab.name);
    Text(element, u"image", tab.image);
    Text(element, u"clone", tab.clone);
    Int(element, u"type", tab.type);
    // The button is looked up before anything is added, so an item without one leaves no blank
    // button in the tab. Commands are searched from the item, not from the button.
    for (XmlElement item : m_once.Take(element, u"item"))
      if (const XmlElement button = m_once.TakeFirst(item, u"button"))
        ReadButton(button, m_once.Take(item, u"command"), tab.buttons.Add());
  }

  void ReadCharacters(XmlElement category, CharacterList &characters) {
    // Each element of a file is read once, where the first search finds it, so that elements
    // nested in others of their kind add nothing twice.
    for (XmlElement element : m_once.Take(category, u"charactor")) {
      // Added before its attributes are read, so an element without a name still makes a
      // character.
      CCharacter &character = characters.Add();
      Text(element, u"name", character.name);
      for (XmlElement tab : m_once.Take(element, u"tab"))
        ReadTab(tab, character.tabs.Add());
    }
  }

private:
  // Held by reference, so the document has to outlive the reader.
  IXmlDocument &m_doc;
  CXmlReadOnce m_once;
  std::u16string m_value;
};

// Entries 7 and 8 are the two lines of the third message triple; its title, entry 6, is not shown.
void ShowOldFormatMessage() {
  if (g_messageFuncs && g_messageFuncs->info && g_viewMessages)
    g_messageFuncs->info(g_viewMessages[7], g_viewMessages[8]);
}

// Reads the file into the list after COM is up; see LoadXmlFileInto.
int ReadFileWithCom(CharacterList &characters, const std::string &path, char *format) {
  std::string text;
  if (!plat::ReadWholeFile(path, text))
    return 0;
  // Has to stay in scope during the parse: the document is created and released inside
  // ReadCharSelectXml, before COM is let go.
  plat::CComScope com;
  if (!com.Ok()) {
    lw::StatusMsg("COM Init Error!");
    return 0;
  }
  return ReadCharSelectXml(characters, text.c_str(), format) ? 1 : 0;
}

} // namespace

int ReadCharSelectXml(CharacterList &characters, const char *text, char *format) {
  std::unique_ptr<IXmlDocument> doc = plat::CreateXmlDocument();
  if (!doc || !doc->Parse(text ? text : "")) {
    lw::StatusMsg("XML Data Error!");
    return 0;
  }
  const XmlElement root = doc->Root();
  if (doc->Name(root) != u"docroot")
    return 1;
  // Only the first category is read. This return and the one above leave `format` untouched, so
  // the caller has to initialise it.
  const std::vector<XmlElement> categories = doc->Descendants(root, u"category");
  if (categories.empty())
    return 1;
  std::u16string value;
  doc->Attribute(categories.front(), u"format", value);
  // Cut to 31 bytes so that the copy below, which includes the terminating zero, fits the caller's
  // 32.
  const std::string formatText = ToBytes(value, kFormatTextSize - 1);
  if (format)
    std::memcpy(format, formatText.c_str(), formatText.size() + 1);
  // Compared as text, so "3.00" also brings up the message. The characters are read either way.
  if (formatText != kCurrentFormat)
    ShowOldFormatMessage();
  CReader(*doc).ReadCharacters(categories.front(), characters);
  return 1;
}

int LoadXmlFileInto(CharacterList &characters, const std::string &path, char *format) {
  return ReadFileWithCom(characters, path, format);
}

CLoadedCharacters LoadCharactersXml(char *format) {
  CLoadedCharacters result{std::make_unique<CharacterList>()};
  // fullName goes in holding the file pattern and comes back holding the chosen path.
  char name[lw::kFormatBufferSize] = "", path[lw::kFormatBufferSize] = "",
       fullName[lw::kFormatBufferSize] = "<*.xml";
  if (!g_fileRequest ||
      g_fileRequest("Load XML file", name, path, fullName, lw::kFormatBufferSize) == 0)
    return result;
  // Ends the path even if the requester filled the whole buffer.
  fullName[sizeof fullName - 1] = 0;
  CharacterList read;
  if (ReadFileWithCom(read, fullName, format)) {
    *result.characters = read;
    result.fileRead = true;
  }
  return result;
}

} // namespace lwp::csp
