// Conversions between UTF-8 text and the encodings that text files of the content come in. Stateless.
#pragma once

#include <string>
#include <string_view>

#include "resources/files/file_util.h"

namespace ormo::resources {

// Text as read from a file: a UTF-8 byte-order mark is dropped, UTF-16 with a byte-order mark becomes UTF-8,
// anything else is taken as UTF-8 as it is.
std::string DecodeText(std::string_view bytes);

// Bytes in the given encoding as UTF-8 text; the byte-order mark of the encoding is dropped.
std::string DecodeAs(const Bytes& bytes, TextEncoding encoding);

// UTF-8 text in the given encoding, with its byte-order mark (none for the default encoding).
Bytes EncodeAs(std::string_view text, TextEncoding encoding);

}  // namespace ormo::resources
