// Turns an asset path or address into the short name of its bundle. Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

namespace ormo::core {

class QvURL {
 public:
  // Drops "_template" and "_scene", then keeps the last path component without its extension:
  // "ui/login_template.template" gives "login".
  static std::string CovertURLToABName(std::string_view strURL);
};

}  // namespace ormo::core
