#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable, unqualified class name of T ("GameManager"), for log lines.
std::string DemangledName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

}  // namespace engine
