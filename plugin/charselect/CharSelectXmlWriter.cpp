#include "CharSelectXml.h"
#include "XmlValues.h"

#include "../common/FileRequester.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"
#include "../platform/Files.h"

#include <lwhost.h>
#include <lwmodule.h>

#include <memory>

namespace lwp::csp {

namespace {

// Every character XML reserves becomes its predefined entity reference. The bytes of a
// double-byte character never include these values, so bytes are escaped one by one.
std::string Escape(const CStr &text) {
  std::string out;
  for (const char *p = text.Text(); *p; ++p) {
    switch (*p) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&apos;";
      break;
    default:
      out += *p;
      break;
    }
  }
  return out;
}

std::string Color(const CColor &c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

std::string ButtonLine(const CButton &b) {
  return "\t\t\t\t\t<button u=\"" + FormatFixed5(b.u) + "\" v=\"" + FormatFixed5(b.v) + "\" w=\"" +
         std::to_string(b.w) + "\" h=\"" + std::to_string(b.h) + "\" tcol=\"" + Color(b.tcol) +
         "\" ncol=\"" + Color(b.ncol) + "\" nalp=\"" + std::to_string(TruncateToInt(b.nalp)) +
         "\" scol=\"" + Color(b.scol) + "\" salp=\"" + std::to_string(TruncateToInt(b.salp)) +
         "\" unsel=\"" + std::to_string(b.unsel) + "\" clone=\"" + std::to_string(b.clone) +
         "\" >" + Escape(b.text) + "</button>\n";
}

// Asks for the file to save; empty when cancelled or failing.
std::string AskSaveName() {
  return lw::RequestFile(FREQ_SAVE, "Save XML file", "*.xml");
}

} // namespace

std::string CharacterXmlText(const CCharacter &character) {
  std::string out = "\t\t<charactor name=\"" + Escape(character.name) + "\" top=\"\" >\n";
  for (uint32_t t = 0; t < character.tabs.GetCount(); ++t) {
    const CTab &tab = character.tabs.GetAt(t);
    out += "\t\t\t<tab name=\"" + Escape(tab.name) + "\" image=\"" + Escape(tab.image) +
           "\" clone=\"" + Escape(tab.clone) + "\" type=\"" + std::to_string(tab.type) + "\">\n";
    for (uint32_t b = 0; b < tab.buttons.GetCount(); ++b) {
      const CButton &button = tab.buttons.GetAt(b);
      out += "\t\t\t\t<item>\n" + ButtonLine(button);
      for (uint32_t c = 0; c < button.commands.GetCount(); ++c)
        out += "\t\t\t\t\t<command>" + Escape(button.commands.GetAt(c)) + "</command>\n";
      out += "\t\t\t\t</item>\n";
    }
    out += "\t\t\t</tab>\n";
  }
  out += "\t\t</charactor>\n";
  return out;
}

std::string CharactersXmlText(const CharacterList &characters, int index) {
  std::string out = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
                    "\t<category type=\"charSelectPanel\" format=\"" +
                    std::string(kCurrentFormat) + "\">\n";
  if (index == -1) {
    for (uint32_t i = 0; i < characters.GetCount(); ++i)
      out += CharacterXmlText(characters.GetAt(i));
  } else {
    out += CharacterXmlText(characters.GetAt(static_cast<uint32_t>(index)));
  }
  out += "\t</category>\n</docroot>\n<!--EOF-->";
  return out;
}

int WriteCharacterXml(FILE *file, const CCharacter &character) {
  const std::string text = CharacterXmlText(character);
  return file && std::fwrite(text.data(), 1, text.size(), file) == text.size() ? 1 : 0;
}

void SaveCharactersXml(const CharacterList &characters, int index, const lw::CLiveGuard *owner) {
  if (characters.GetCount() == 0)
    return;
  const std::string text = CharactersXmlText(characters, index);
  std::string name = AskSaveName();
  if (name.empty() || (owner && !*owner))
    return;
  if (!lw::HasXmlExtension(name))
    name += ".xml";
  if (name.size() >= static_cast<size_t>(lw::kFormatBufferSize)) {
    lw::ReportError("XML file not saved, the name is too long: " + name);
    return;
  }
  // The current file keeps its bytes until the whole new text stands beside it; only then does
  // it become the backup (replacing an older one) and the new text take its name.
  const std::string fresh = name + ".new", backup = name + ".old";
  bool opened = false;
  if (!plat::WriteWholeFile(fresh, text, opened)) {
    if (opened) {
      plat::RemoveFile(fresh);
      lw::ReportError("XML file not saved: " + name);
    }
    return;
  }
  // A backup that cannot be made does not stop the save, as before: the file is replaced.
  const bool backedUp = plat::IsRegularFile(name) && plat::MoveFileOver(name, backup);
  if (plat::MoveFileOver(fresh, name))
    return;
  if (backedUp)
    plat::MoveFileOver(backup, name);
  plat::RemoveFile(fresh);
  lw::ReportError("XML file not saved: " + name);
}

} // namespace lwp::csp
