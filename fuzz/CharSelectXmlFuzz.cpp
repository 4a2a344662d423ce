// Fuzz target: any bytes as a charSelectPanel file text, and as a colour and number text.
#include <charselect/CharSelectTexts.h>
#include <charselect/CharSelectXml.h>
#include <charselect/XmlValues.h>
#include <platform/CodePage.h>
#include <platform/Com.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A host that has only the locale value, so that the old-format texts are chosen.
void *LocaleOnly(const char *name, int) {
  return std::string(name) == "Locale Info" ? reinterpret_cast<void *>(uintptr_t{1041}) : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool s_texts = (lwp::csp::InitLocaleTexts(LocaleOnly), true);
  (void)s_texts;
  const std::string text(reinterpret_cast<const char *>(data), size);

  lwp::csp::CharacterList characters;
  char format[lwp::csp::kFormatTextSize] = "";
  plat::CComScope com;
  lwp::csp::ReadCharSelectXml(characters, text.c_str(), format);
  (void)lwp::csp::CharactersXmlText(characters, -1);

  lwp::csp::CColor color;
  lwp::csp::ParseColor(color, text);
  const std::u16string wide = plat::AnsiToWide(text);
  (void)lwp::csp::ParseXmlInt(wide);
  (void)lwp::csp::ParseXmlFloat(wide);
  return 0;
}
