// Code-page conversions on POSIX: the ANSI code page is a setting, 932 unless set. Code page 932
// converts through tables made once from the C library's converter and mended where Windows
// converts otherwise (CodePage.h); other code pages go through iconv. UTF-8 <-> UTF-16 goes by
// hand. The two iconv converters of the code page are opened once and kept (the module converts
// on the host's user-interface thread only); text of plain ASCII passes through without them when
// the code page maps ASCII to itself, as every ANSI code page of Windows does.
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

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

// --- Code page 932 as Windows converts it
// ---------------------------------------------------------

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

// Characters that Windows writes in a form that reads back as another character (best fit), with
// the bytes it writes for them.
struct BestFit {
  char16_t character;
  uint16_t bytes; // one byte, or lead << 8 | trail
};
constexpr BestFit kCp932BestFit[] = {
    {0x00A1, 0x21},   {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x5C},   {0x00A6, 0x7C},
    {0x00A9, 0x63},   {0x00AA, 0x61},   {0x00AB, 0x81E1}, {0x00AC, 0x81CA}, {0x00AD, 0x2D},
    {0x00AE, 0x52},   {0x00AF, 0x8150}, {0x00B2, 0x32},   {0x00B3, 0x33},   {0x00B5, 0x83CA},
    {0x00B7, 0x8145}, {0x00B8, 0x8143}, {0x00B9, 0x31},   {0x00BA, 0x6F},   {0x00BB, 0x81E2},
    {0x00C0, 0x41},   {0x00C1, 0x41},   {0x00C2, 0x41},   {0x00C3, 0x41},   {0x00C4, 0x41},
    {0x00C5, 0x41},   {0x00C6, 0x41},   {0x00C7, 0x43},   {0x00C8, 0x45},   {0x00C9, 0x45},
    {0x00CA, 0x45},   {0x00CB, 0x45},   {0x00CC, 0x49},   {0x00CD, 0x49},   {0x00CE, 0x49},
    {0x00CF, 0x49},   {0x00D0, 0x44},   {0x00D1, 0x4E},   {0x00D2, 0x4F},   {0x00D3, 0x4F},
    {0x00D4, 0x4F},   {0x00D5, 0x4F},   {0x00D6, 0x4F},   {0x00D8, 0x4F},   {0x00D9, 0x55},
    {0x00DA, 0x55},   {0x00DB, 0x55},   {0x00DC, 0x55},   {0x00DD, 0x59},   {0x00DE, 0x54},
    {0x00DF, 0x73},   {0x00E0, 0x61},   {0x00E1, 0x61},   {0x00E2, 0x61},   {0x00E3, 0x61},
    {0x00E4, 0x61},   {0x00E5, 0x61},   {0x00E6, 0x61},   {0x00E7, 0x63},   {0x00E8, 0x65},
    {0x00E9, 0x65},   {0x00EA, 0x65},   {0x00EB, 0x65},   {0x00EC, 0x69},   {0x00ED, 0x69},
    {0x00EE, 0x69},   {0x00EF, 0x69},   {0x00F0, 0x64},   {0x00F1, 0x6E},   {0x00F2, 0x6F},
    {0x00F3, 0x6F},   {0x00F4, 0x6F},   {0x00F5, 0x6F},   {0x00F6, 0x6F},   {0x00F8, 0x6F},
    {0x00F9, 0x75},   {0x00FA, 0x75},   {0x00FB, 0x75},   {0x00FC, 0x75},   {0x00FD, 0x79},
    {0x00FE, 0x74},   {0x00FF, 0x79},   {0x3094, 0x8394},
};

constexpr char16_t kCp932Default = 0x30fb;
constexpr uint16_t kNoBytes = 0xffff;

// The two directions of code page 932: what every single byte and every lead byte pair reads as,
// and the bytes of every character that reads back as itself.
class Cp932Tables {
public:
  Cp932Tables() : m_pairs(kLeadBytes * 256, kCp932Default), m_bytes(0x10000, kNoBytes) {
    iconv_t toWide = iconv_open("UTF-16LE", "CP932");
    iconv_t fromWide = iconv_open("CP932", "UTF-16LE");
    for (int b = 0; b < 256; ++b)
      m_single[b] = IsCp932LeadByte(static_cast<unsigned char>(b)) ? kCp932Default
                                                                   : ReadOne(toWide, {char(b)});
    // Windows' own characters for bytes that stand for nothing in the C library's table.
    m_single[0x80] = 0x0080;
    m_single[0xa0] = 0xf8f0;
    for (int b = 0xfd; b <= 0xff; ++b)
      m_single[b] = static_cast<char16_t>(0xf8f1 + (b - 0xfd));
    for (int lead = 0x81; lead <= 0xfc; ++lead)
      if (IsCp932LeadByte(static_cast<unsigned char>(lead)))
        for (int trail = 1; trail < 256; ++trail) {
          const char16_t c = ReadOne(toWide, {char(lead), char(trail)});
          if (c != 0xfffd)
            m_pairs[PairIndex(static_cast<unsigned char>(lead),
                              static_cast<unsigned char>(trail))] = c;
        }
    // A character is written as the C library writes it when those bytes read back as it; the
    // library writes a few more characters in forms that read as others, which Windows does not.
    for (int b = 0; b < 256; ++b)
      if (!IsCp932LeadByte(static_cast<unsigned char>(b)))
        AddBytes(fromWide, m_single[b]);
    for (char16_t c : m_pairs)
      AddBytes(fromWide, c);
    for (int b : {0x80, 0xa0, 0xfd, 0xfe, 0xff})
      m_bytes[m_single[b]] = static_cast<uint16_t>(b);
    if (toWide != kNoConverter)
      iconv_close(toWide);
    if (fromWide != kNoConverter)
      iconv_close(fromWide);
  }

  std::u16string Read(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (!IsCp932LeadByte(b)) {
        text += m_single[b];
      } else if (i + 1 < bytes.size() && bytes[i + 1] != '\0') {
        text += m_pairs[PairIndex(b, static_cast<unsigned char>(bytes[i + 1]))];
        ++i;
      } else {
        text += kCp932Default;
      }
    }
    return text;
  }

  // The bytes of the text; `bestFit` false writes '?' also for characters that have a best-fit
  // form. `replaced` (when given) is set when a character had no form of its own.
  std::string Write(std::u16string_view text, bool bestFit, bool *replaced) const {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
      uint16_t form = IsSurrogate(c) ? kNoBytes : m_bytes[c];
      if (form == kNoBytes) {
        if (replaced)
          *replaced = true;
        form = bestFit ? BestFitBytes(c) : '?';
      }
      if (form > 0xff)
        bytes += static_cast<char>(form >> 8);
      bytes += static_cast<char>(form & 0xff);
    }
    return bytes;
  }

private:
  static constexpr size_t kLeadBytes = 60;

  static size_t PairIndex(unsigned char lead, unsigned char trail) {
    return (lead <= 0x9f ? lead - 0x81 : lead - 0xe0 + 31) * size_t(256) + trail;
  }
  static bool IsSurrogate(char16_t c) { return c >= 0xd800 && c < 0xe000; }
  static uint16_t BestFitBytes(char16_t c) {
    const BestFit *end = std::end(kCp932BestFit);
    const BestFit *at =
        std::lower_bound(std::begin(kCp932BestFit), end, c,
                         [](const BestFit &f, char16_t x) { return f.character < x; });
    return at != end && at->character == c ? at->bytes : uint16_t('?');
  }

  // The one character the bytes read as through the C library; U+FFFD when they are none.
  static char16_t ReadOne(iconv_t cd, const std::string &bytes) {
    std::string wide;
    if (!Convert(cd, bytes.data(), bytes.size(), bytes.size(), "", wide) || wide.size() != 2)
      return 0xfffd;
    return static_cast<char16_t>(static_cast<unsigned char>(wide[0]) |
                                 static_cast<unsigned char>(wide[1]) << 8);
  }

  void AddBytes(iconv_t cd, char16_t c) {
    if (m_bytes[c] != kNoBytes || IsSurrogate(c))
      return;
    const char in[2] = {static_cast<char>(c & 0xff), static_cast<char>(c >> 8)};
    std::string out;
    bool replaced = false;
    if (!Convert(cd, in, 2, 2, "", out, &replaced) || replaced || out.empty() || out.size() > 2)
      return;
    const std::u16string back = Read(out);
    if (back.size() == 1 && back[0] == c)
      m_bytes[c] = static_cast<uint16_t>(out.size() == 1 ? static_cast<unsigned char>(out[0])
                                                         : static_cast<unsigned char>(out[0]) << 8 |
                                                               static_cast<unsigned char>(out[1]));
  }

  char16_t m_single[256];
  std::vector<char16_t> m_pairs;
  std::vector<uint16_t> m_bytes; // kNoBytes for a character without a form of its own
};

// Made at the first conversion in code page 932.
const Cp932Tables &Cp932() {
  static const Cp932Tables tables;
  return tables;
}

} // namespace

unsigned GetAnsiCodePage() {
  return g_ansiCodePage;
}

void SetAnsiCodePage(unsigned codePage) {
  g_ansiCodePage = codePage;
}

bool IsAnsiLeadByte(unsigned char byte) {
  switch (g_ansiCodePage) {
  case 932:
    return IsCp932LeadByte(byte);
  case 936: // the other double-byte code pages of Windows
  case 949:
  case 950:
    return byte >= 0x81 && byte <= 0xfe;
  default:
    return false;
  }
}

std::u16string AnsiToWide(std::string_view bytes) {
  Converters &converters = CurrentConverters();
  if (converters.asciiSame && IsAscii(bytes))
    return std::u16string(bytes.begin(), bytes.end());
  if (g_ansiCodePage == 932)
    return Cp932().Read(bytes);
  std::string out;
  if (!Convert(converters.toWide, bytes.data(), bytes.size(), 1, std::string("\xfd\xff", 2), out))
    return {};
  return FromUtf16Bytes(out);
}

std::string WideToAnsi(std::u16string_view text) {
  Converters &converters = CurrentConverters();
  if (converters.asciiSame && IsAscii(text))
    return std::string(text.begin(), text.end());
  if (g_ansiCodePage == 932)
    return Cp932().Write(text, true, nullptr);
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
  if (g_ansiCodePage == 932) {
    bool replaced = false;
    Cp932().Write(text, false, &replaced);
    return !replaced;
  }
  const std::string in = ToUtf16Bytes(text);
  std::string out;
  bool replaced = false;
  return Convert(converters.fromWide, in.data(), in.size(), 2, "?", out, &replaced) && !replaced;
}

} // namespace plat
