// Posts a multipart form (text fields, then file fields) over HTTP or HTTPS and collects the answer.
//
// Blocking, on the caller's thread; any thread may post. A transfer ends on its time-out, on a connection
// that cannot be opened, or when its token is cancelled; the status of any answer that arrives is reported,
// 2xx or not, so that the caller decides what counts as success.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/web/web_client.h"

namespace ormo::engine {

struct FormField {
  std::string name;
  std::string value;
};

struct FormFile {
  std::string name;      // the field's name
  std::string fileName;  // the name the server is told
  std::vector<std::uint8_t> bytes;
  std::string contentType = "application/octet-stream";
};

struct PostResult {
  bool answered = false;  // an answer arrived, whatever its status
  int status = 0;
  std::string body;
  std::string error;  // why no answer arrived; empty when one did
};

PostResult PostMultipart(const std::string& url, std::span<const FormField> fields,
                         std::span<const FormFile> files, std::chrono::milliseconds timeout,
                         const CancelToken& token = {});

}  // namespace ormo::engine
