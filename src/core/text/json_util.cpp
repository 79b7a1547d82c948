#include "core/text/json_util.h"

namespace ormo::core {

Json JsonUtil::Parse(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw Error("The text is not valid JSON: {}", error.what());
  }
}

}  // namespace ormo::core
