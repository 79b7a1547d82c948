/*
 * Builds a multipart form in memory, sends it with one blocking libcurl call and returns the
 * status and body of the answer. While curl_easy_perform runs, libcurl calls CollectBody and
 * CheckCancelled, which share one Answer on the caller's stack. The unique_ptrs keep the handle,
 * form and header list alive through the transfer and free them on every return.
 */
#include "engine/web/web_post.h"

#include <memory>

#include "engine/web/curl_library.h"

namespace ormo::engine {
namespace {

// Points to the caller's token without owning it, which is enough because the transfer ends before
// PostMultipart returns.
struct Answer {
  std::string body;
  const CancelToken* token = nullptr;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Answer*>(user)->body.append(data, size * count);
  return size * count;
}

int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any value other than 0 makes libcurl abort the transfer.
  return static_cast<Answer*>(user)->token->cancelled() ? 1 : 0;
}

}  // namespace

PostResult PostMultipart(const std::string& url, std::span<const FormField> fields,
                         std::span<const FormFile> files, std::chrono::milliseconds timeout,
                         const CancelToken& token) {
  PostResult result;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(Curl().curl_easy_init(), Curl().curl_easy_cleanup);
  if (!easy) {
    result.error = "the HTTP client cannot start";
    return result;
  }
  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(Curl().curl_mime_init(easy.get()),
                                                             Curl().curl_mime_free);
  for (const FormField& field : fields) {
    curl_mimepart* part = Curl().curl_mime_addpart(form.get());
    Curl().curl_mime_name(part, field.name.c_str());
    // The explicit length lets a value hold zero bytes; libcurl copies the data into the part.
    Curl().curl_mime_data(part, field.value.data(), field.value.size());
  }
  for (const FormFile& file : files) {
    curl_mimepart* part = Curl().curl_mime_addpart(form.get());
    Curl().curl_mime_name(part, file.name.c_str());
    Curl().curl_mime_filename(part, file.fileName.c_str());
    Curl().curl_mime_type(part, file.contentType.c_str());
    Curl().curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  }
  // No "Expect: 100-continue": the body goes at once instead of after a pause for servers that never answer
  // it.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      Curl().curl_slist_append(nullptr, "Expect:"), Curl().curl_slist_free_all);

  Answer answer;
  answer.token = &token;
  char error[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  Curl().curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  Curl().curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  Curl().curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().curl_easy_setopt(handle, CURLOPT_MIMEPOST, form.get());
  Curl().curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  // Covers the whole exchange, upload and answer together, so large files need a time-out to
  // match.
  Curl().curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  Curl().curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CollectBody);
  Curl().curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
  Curl().curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
  Curl().curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &answer);
  // Progress calls are off by default; without this CheckCancelled would not run.
  Curl().curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  Curl().curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = Curl().curl_easy_perform(handle);
  if (code != CURLE_OK) {
    // The token is asked first because libcurl reports a cancellation merely as an abort by a
    // callback. The buffer holds the more detailed text but can be empty, hence the fallback.
    result.error =
        token.cancelled() ? "the upload was cancelled" : (error[0] ? error : Curl().curl_easy_strerror(code));
    return result;
  }
  long status = 0;
  Curl().curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // Error statuses arrive here as well, since CURLOPT_FAILONERROR is not set: a 404 gives answered
  // true, status 404 and the server's body.
  result.answered = true;
  result.status = static_cast<int>(status);
  result.body = std::move(answer.body);
  return result;
}

}  // namespace ormo::engine
