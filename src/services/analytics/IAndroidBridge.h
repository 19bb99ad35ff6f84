#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// A reference to an object on the Java side of an Android application, held by the game until
// it releases it. 0 stands for no object.
using JavaHandle = std::uint64_t;
// An argument of a Java call: an object, a Java int, or a string.
using JavaArg = std::variant<JavaHandle, int32_t, std::string>;

// The platform's bridge to the Java side. Every call returns empty when it fails (no such class
// or member, a Java exception); LastError then says why. Each handle a call returns must be
// released exactly once.
class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;
    [[nodiscard]] virtual std::optional<JavaHandle> FindClass(std::string_view className) = 0;
    [[nodiscard]] virtual std::optional<JavaHandle> GetStaticObjectField(
        JavaHandle javaClass, std::string_view field) = 0;
    [[nodiscard]] virtual std::optional<JavaHandle> CallObjectMethod(
        JavaHandle target, std::string_view method, std::span<const JavaArg> args) = 0;
    [[nodiscard]] virtual std::optional<std::string> CallStringMethod(JavaHandle target,
                                                                      std::string_view method) = 0;
    [[nodiscard]] virtual std::optional<int32_t> GetIntField(JavaHandle target,
                                                             std::string_view field) = 0;
    virtual void Release(JavaHandle handle) = 0;
    [[nodiscard]] virtual std::string LastError() const = 0;
};
