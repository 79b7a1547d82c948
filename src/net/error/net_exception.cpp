/*
 * Formats the null-handle error's text from a source position, like "CNullHandleException a.cpp
 * (12)".
 */
#include "net/error/net_exception.h"

#include <fmt/format.h>

namespace ormo::net {

CNullHandleException::CNullHandleException(std::string_view file, int line)
    : CException(fmt::format("CNullHandleException {} ({})", file, line), ExceptionCodeBase) {}

}  // namespace ormo::net
