#include "net/http/http_manager.h"

#include <fmt/format.h>

#include <memory>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/scene/component.h"
#include "net/http/http_request.h"
#include "net/http/http_transfer.h"

namespace ormo::net {
namespace {

Global<HttpManager::HostSource> hostSource;

HttpTransfer::Options OptionsOf(const HttpManager::HttpPack& pack) {
  HttpTransfer::Options options;
  options.url = pack.url;
  options.post = pack.type != HttpManager::kGet;
  if (pack.header && !pack.header->empty()) {
    for (const auto& entry : *pack.header) options.headers.push_back(entry);
  } else if (options.post) {
    options.headers.emplace_back("Content-Type", "application/json");
  }
  if (pack.type == HttpManager::kForm && pack.param) {
    for (const auto& [name, value] : *pack.param) {
      if (!options.body.empty()) options.body += '&';
      options.body += HttpTransfer::Escape(name) + "=" + HttpTransfer::Escape(value);
    }
  } else if (pack.type == HttpManager::kRaw && pack.param) {
    if (const auto raw = pack.param->find("raw"); raw != pack.param->end()) options.body = raw->second;
  }
  if (pack.type == HttpManager::kRaw) {
    options.totalTimeout = HttpManager::kRawTimeout;
  } else {
    options.connectTimeout = HttpManager::kConnectTimeout;
    options.stallTimeout = HttpManager::kStallTimeout;
  }
  return options;
}

// The error text of an ended transfer: the transport's, or the status of an error answer.
std::string ErrorOf(const HttpTransfer& transfer) {
  if (!transfer.transportError().empty()) return transfer.transportError();
  if (transfer.status() >= 400) return fmt::format("HTTP/1.1 {} error", transfer.status());
  return "";
}

}  // namespace

void HttpManager::SetHostSource(HostSource source) { *hostSource = std::move(source); }

void HttpManager::Get(std::string url, HttpCallback callback, bool fast, std::optional<Table> headers) {
  HttpPack pack{std::move(url), kGet, std::nullopt, std::move(headers), std::move(callback)};
  if (fast) {
    Req(std::move(pack));
  } else {
    Enqueue(std::move(pack));
  }
}

void HttpManager::Post(std::string url, std::optional<Table> param, HttpCallback callback,
                       std::optional<Table> headers) {
  Enqueue({std::move(url), kForm, std::move(param), std::move(headers), std::move(callback)});
}

void HttpManager::PostRaw(std::string url, std::optional<Table> param, HttpCallback callback,
                          std::optional<Table> headers) {
  Enqueue({std::move(url), kRaw, std::move(param), std::move(headers), std::move(callback)});
}

void HttpManager::Enqueue(HttpPack pack) {
  const std::lock_guard lock(queueLock);
  queueData.push_back(std::move(pack));
}

size_t HttpManager::queued() {
  const std::lock_guard lock(queueLock);
  return queueData.size();
}

void HttpManager::NewUpdate() {
  std::optional<HttpPack> next;
  {
    const std::lock_guard lock(queueLock);
    if (queueData.empty()) return;
    next = std::move(queueData.front());
    queueData.pop_front();
  }
  Req(std::move(*next));
}

void HttpManager::Restart() {
  const std::lock_guard lock(queueLock);
  queueData.clear();
}

void HttpManager::Destroy() { Restart(); }

void HttpManager::Req(HttpPack pack) {
  if (pack.type != kGet && pack.type != kForm && pack.type != kRaw) return;
  engine::Component* host = *hostSource ? (*hostSource)() : nullptr;
  if (!host) {
    core::Logger::LogWarn("[HttpManager](Req)no host component for requests; dropped " + pack.url);
    return;
  }
  host->StartRoutine(Run(std::move(pack)));
}

engine::Routine HttpManager::Run(HttpPack pack) {
  // The transfer lives in this routine's frame: a stopped routine cancels it.
  auto wait = std::make_shared<HttpRequest>(OptionsOf(pack));
  co_await engine::Until(wait);
  const HttpTransfer& transfer = wait->transfer();
  const std::string error = ErrorOf(transfer);
  if (pack.type == kRaw) {
    if (transfer.status() == 200 && transfer.transportError().empty()) {
      if (pack.callback) pack.callback(transfer.body(), std::nullopt);
    } else if (!error.empty()) {
      core::Logger::LogWarn(fmt::format("{},[Log] responseCode={}", error, transfer.status()));
      if (pack.callback) pack.callback(std::nullopt, error);
    } else if (pack.callback) {
      pack.callback(std::nullopt, std::nullopt);
    }
    co_return;
  }
  if (!error.empty()) {
    core::Logger::LogWarn(error);
    if (pack.callback) pack.callback(std::nullopt, error);
  } else if (pack.callback) {
    pack.callback(transfer.body(), std::nullopt);
  }
}

}  // namespace ormo::net
