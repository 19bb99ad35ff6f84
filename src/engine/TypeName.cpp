#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces and template arguments' qualifiers from the front: "a::b::C" -> "C".
    const auto templateStart = name.find('<');
    const auto lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) {
        name = name.substr(lastScope + 2);
    }
    return name;
}

}  // namespace engine
