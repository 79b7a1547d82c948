/*
 * Converts between UTF-8 strings and file bytes in UTF-8 or in UTF-16 of either byte order.
 * Reading UTF-16 joins surrogate pairs into code points and appends each one as UTF-8; writing
 * UTF-16 first splits the UTF-8 text into code points and then into units. Malformed input on
 * these two paths becomes U+FFFD and does not fail the call. Text that stays UTF-8 is copied as it
 * is, apart from its byte-order mark.
 */
#include "resources/files/text_encoding.h"

namespace ormo::resources {
namespace {

// The lead byte tells the length and each further byte carries six bits: U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t at) {
    const auto high = static_cast<unsigned char>(bytes[at + (bigEndian ? 0 : 1)]);
    const auto low = static_cast<unsigned char>(bytes[at + (bigEndian ? 1 : 0)]);
    return static_cast<char16_t>(high << 8 | low);
  };
  // A pair of bytes is needed for a unit, so an odd last byte is dropped.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const char16_t first = unit(at);
    if (first >= 0xD800 && first < 0xDC00 && at + 3 < bytes.size()) {
      const char16_t second = unit(at + 2);
      if (second >= 0xDC00 && second < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of two skips
        // the second half, which would otherwise be read again as a lone surrogate.
        AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        at += 2;
        continue;
      }
    }
    // Surrogates that reach this line have no partner.
    AppendUtf8(out, (first >= 0xD800 && first < 0xE000) ? 0xFFFD : first);
  }
  return out;
}

std::u32string ToCodes(std::string_view text) {
  std::u32string codes;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Continuation bytes (0x80 to 0xBF) get length 1 here and are rejected by the lead test below.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The length test comes first, so a sequence cut off by the end of the text is never read past
    // it.
    bool valid = at + length <= text.size() && (lead < 0x80 || lead >= 0xC0);
    for (int i = 1; valid && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    codes += valid ? code : U'\xFFFD';
    // After a bad sequence only one byte is skipped, so a valid character right behind it is still
    // found.
    at += valid ? length : 1;
  }
  return codes;
}

void AppendUtf16(Bytes& out, char16_t unit, bool bigEndian) {
  const auto high = static_cast<std::uint8_t>(unit >> 8), low = static_cast<std::uint8_t>(unit & 0xFF);
  out.push_back(bigEndian ? high : low);
  out.push_back(bigEndian ? low : high);
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false);
  return std::string(bytes);
}

std::string DecodeAs(const Bytes& bytes, TextEncoding encoding) {
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  switch (encoding) {
    case TextEncoding::BigEndianUnicode:
      return FromUtf16(view.starts_with("\xFE\xFF") ? view.substr(2) : view, true);
    case TextEncoding::Unicode:
      return FromUtf16(view.starts_with("\xFF\xFE") ? view.substr(2) : view, false);
    case TextEncoding::UTF8:
    case TextEncoding::Default:
      return std::string(view.starts_with("\xEF\xBB\xBF") ? view.substr(3) : view);
  }
  return std::string(view);
}

Bytes EncodeAs(std::string_view text, TextEncoding encoding) {
  Bytes out;
  switch (encoding) {
    case TextEncoding::Default:
      return Bytes(text.begin(), text.end());
    case TextEncoding::UTF8:
      out = {0xEF, 0xBB, 0xBF};
      out.insert(out.end(), text.begin(), text.end());
      return out;
    case TextEncoding::BigEndianUnicode:
    case TextEncoding::Unicode: {
      const bool bigEndian = encoding == TextEncoding::BigEndianUnicode;
      // Going through the same unit writer gives the mark the right order: FE FF for big-endian,
      // FF FE for little-endian.
      AppendUtf16(out, 0xFEFF, bigEndian);
      for (const char32_t code : ToCodes(text)) {
        if (code >= 0x10000) {
          // The reverse of the joining above: 0x1F600 less 0x10000 is 0xF600, whose upper bits
          // give D83D and lower ten bits DE00.
          AppendUtf16(out, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)), bigEndian);
          AppendUtf16(out, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), bigEndian);
        } else {
          AppendUtf16(out, static_cast<char16_t>(code), bigEndian);
        }
      }
      return out;
    }
  }
  return out;
}

}  // namespace ormo::resources
