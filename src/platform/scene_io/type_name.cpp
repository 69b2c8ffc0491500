/*
 * Demangles a runtime type's name through the C++ ABI, then cuts one namespace prefix wherever it
 * begins a qualified name.
 */
#include "platform/scene_io/type_name.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace dd {

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Drop "dd::" where it starts a qualified name, not inside another one ("odd::").
    for (size_t at = name.find("dd::"); at != std::string::npos; at = name.find("dd::", at)) {
        // "dd::Box<dd::Item>" becomes "Box<Item>". In "odd::Item" the match at 1 follows a letter,
        // so the search moves on to 5.
        bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(name[at - 1])) ||
                                   name[at - 1] == '_' || name[at - 1] == ':');
        if (starts)
            name.erase(at, 4);
        else
            at += 4;
    }
    return name;
}

}  // namespace dd
