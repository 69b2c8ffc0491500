#pragma once
// Readable C++ type names for messages: demangled, without the "dd::" prefix ("Material",
// "CutterType").
#include <string>
#include <typeindex>

namespace dd {

std::string ReadableTypeName(std::type_index type);  // also takes typeid(T)

}  // namespace dd
