// Code-page conversions on POSIX: iconv for the ANSI code page (a setting, 932 unless set), and
// UTF-8 <-> UTF-16 by hand. The two iconv converters of the code page are opened once and kept
// (the module converts on the host's user-interface thread only); text of plain ASCII passes
// through without them when the code page maps ASCII to itself, as every ANSI code page of Windows
// does.
#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace plat {

namespace {

unsigned g_ansiCodePage = 932;

std::string IconvName(unsigned codePage) {
  return codePage == 65001 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converters between the ANSI code page and UTF-16LE, for the code page they were opened
// for, and whether that code page maps the 128 ASCII bytes to the same characters both ways.
struct Converters {
  unsigned codePage = 0;
  iconv_t toWide = kNoConverter, fromWide = kNoConverter;
  bool asciiSame = false;
  ~Converters() { Close(); }
  void Close() {
    if (toWide != kNoConverter)
      iconv_close(toWide);
    if (fromWide != kNoConverter)
      iconv_close(fromWide);
    toWide = fromWide = kNoConverter;
  }
};

bool Convert(iconv_t cd, const char *in, size_t inSize, size_t skip, const std::string &replacement,
             std::string &out, bool *replaced = nullptr);

// The converters of the current code page, opened at the first use after a change.
Converters &CurrentConverters() {
  static Converters converters;
  if (converters.codePage != g_ansiCodePage) {
    converters.Close();
    converters.codePage = g_ansiCodePage;
    converters.toWide = iconv_open("UTF-16LE", IconvName(g_ansiCodePage).c_str());
    converters.fromWide = iconv_open(IconvName(g_ansiCodePage).c_str(), "UTF-16LE");
    converters.asciiSame = false;
    std::string ascii, wide, back;
    for (int c = 0; c < 0x80; ++c)
      ascii += static_cast<char>(c);
    if (converters.toWide != kNoConverter && converters.fromWide != kNoConverter &&
        Convert(converters.toWide, ascii.data(), ascii.size(), 1, "", wide) &&
        Convert(converters.fromWide, wide.data(), wide.size(), 2, "", back)) {
      bool same = wide.size() == 2 * ascii.size() && back == ascii;
      for (size_t i = 0; same && i < ascii.size(); ++i)
        same = wide[2 * i] == ascii[i] && wide[2 * i + 1] == 0;
      converters.asciiSame = same;
    }
  }
  return converters;
}

bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

bool IsAscii(std::u16string_view text) {
  for (char16_t c : text)
    if (c >= 0x80)
      return false;
  return true;
}

// Runs one iconv conversion over the whole input with a kept converter. An input unit that
// cannot be converted is skipped (`skip` bytes, or the rest when fewer remain) and
// `replacement` is written in its place, and `replaced` (when given) is set. False when there is
// no converter.
bool Convert(iconv_t cd, const char *in, size_t inSize, size_t skip, const std::string &replacement,
             std::string &out, bool *replaced) {
  if (cd == kNoConverter)
    return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.clear();
  char buffer[1024];
  char *src = const_cast<char *>(in);
  size_t left = inSize;
  while (left > 0) {
    char *dst = buffer;
    size_t room = sizeof buffer;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1))
      break;
    if (errno == E2BIG)
      continue;
    // EILSEQ or EINVAL (a sequence cut off at the end): replace one unit and go on.
    const size_t n = left < skip ? left : skip;
    src += n;
    left -= n;
    out += replacement;
    if (replaced)
      *replaced = true;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char *dst = buffer;
  size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buffer, static_cast<size_t>(dst - buffer));
  return true;
}

std::u16string FromUtf16Bytes(const std::string &bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

std::string ToUtf16Bytes(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xff);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

void AppendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

void AppendUtf16(std::u16string &out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xd800 | (c >> 10));
    out += static_cast<char16_t>(0xdc00 | (c & 0x3ff));
  }
}

// Decodes one UTF-8 sequence at `i`; U+FFFD (one byte consumed) for a malformed one.
char32_t DecodeUtf8(std::string_view s, size_t &i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xfffd;
  }
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  char32_t c = b & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xc0) != 0x80) {
      ++i;
      return 0xfffd;
    }
    c = (c << 6) | (t & 0x3f);
  }
  if (c < kMin[extra] || c > 0x10ffff || (c >= 0xd800 && c < 0xe000)) {
    ++i;
    return 0xfffd;
  }
  i += extra + 1;
  return c;
}

} // namespace

unsigned GetAnsiCodePage() {
  return g_ansiCodePage;
}

void SetAnsiCodePage(unsigned codePage) {
  g_ansiCodePage = codePage;
}

std::u16string AnsiToWide(std::string_view bytes) {
  Converters &converters = CurrentConverters();
  if (converters.asciiSame && IsAscii(bytes))
    return std::u16string(bytes.begin(), bytes.end());
  std::string out;
  if (!Convert(converters.toWide, bytes.data(), bytes.size(), 1, std::string("\xfd\xff", 2), out))
    return {};
  return FromUtf16Bytes(out);
}

std::string WideToAnsi(std::u16string_view text) {
  Converters &converters = CurrentConverters();
  if (converters.asciiSame && IsAscii(text))
    return std::string(text.begin(), text.end());
  const std::string in = ToUtf16Bytes(text);
  std::string out;
  if (!Convert(converters.fromWide, in.data(), in.size(), 2, "?", out))
    return {};
  return out;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    size_t ascii = i;
    while (ascii < text.size() && text[ascii] < 0x80)
      ++ascii;
    if (ascii > i) { // a run of ASCII, one byte a unit
      out.append(text.begin() + static_cast<std::ptrdiff_t>(i),
                 text.begin() + static_cast<std::ptrdiff_t>(ascii));
      i = ascii - 1;
      continue;
    }
    char32_t c = text[i];
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
        text[i + 1] < 0xe000) {
      c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
      ++i;
    } else if (c >= 0xd800 && c < 0xe000) {
      c = 0xfffd; // an unpaired surrogate
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToWide(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t ascii = i;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
      ++ascii;
    if (ascii > i) { // a run of ASCII, one unit a byte
      out.append(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                 bytes.begin() + static_cast<std::ptrdiff_t>(ascii));
      i = ascii;
      continue;
    }
    AppendUtf16(out, DecodeUtf8(bytes, i));
  }
  return out;
}

bool IsAnsiRepresentable(std::u16string_view text) {
  Converters &converters = CurrentConverters();
  if (converters.asciiSame && IsAscii(text))
    return true;
  const std::string in = ToUtf16Bytes(text);
  std::string out;
  bool replaced = false;
  return Convert(converters.fromWide, in.data(), in.size(), 2, "?", out, &replaced) && !replaced;
}

} // namespace plat
