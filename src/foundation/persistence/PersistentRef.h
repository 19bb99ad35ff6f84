#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "foundation/persistence/JsonConvert.h"
#include "foundation/persistence/PersistFileFormat.h"
#include "foundation/persistence/PersistTraits.h"

// A non-owning reference to an object that may be written later: who it is, whether it still
// exists, and how to turn it into a file. It never keeps the object alive and never reads a
// dead one. World objects (engine::Object) are watched through their lifetime token; any other
// object is shared through std::shared_ptr and watched through a weak pointer.
class PersistentRef {
public:
    PersistentRef() = default;

    template <Persistable T>
    requires std::derived_from<T, engine::Object>
    [[nodiscard]] static PersistentRef To(const T* object) {
        PersistentRef ref;
        if (object != nullptr && !object->IsDestroyed()) {
            ref.Bind(object, object->LifeToken());
        }
        return ref;
    }

    template <Persistable T>
    [[nodiscard]] static PersistentRef To(const std::shared_ptr<T>& object) {
        PersistentRef ref;
        if (object != nullptr) {
            ref.Bind(static_cast<const T*>(object.get()), std::weak_ptr<const void>(object));
        }
        return ref;
    }

    // False once the object is gone (or when the reference was made without one).
    [[nodiscard]] bool Alive() const { return m_Encode != nullptr && !m_Life.expired(); }

    // Two references are equal when both objects still exist and they are the same object.
    friend bool operator==(const PersistentRef& a, const PersistentRef& b) {
        return a.Alive() && b.Alive() && a.m_Identity == b.m_Identity;
    }

    // The object's file as it is now. Nothing when the object is gone; nothing, with an error
    // line, when its conversion to JSON fails.
    [[nodiscard]] std::optional<std::vector<uint8_t>> Encode() const;

    // The file for an object of T; nothing, with an error line, when its conversion fails.
    template <Persistable T>
    [[nodiscard]] static std::optional<std::vector<uint8_t>> EncodeObject(const T& object) {
        const std::optional<nlohmann::json> value = JsonConvert::From(object, PersistTagOf<T>());
        if (!value) {
            return std::nullopt;
        }
        return PersistFileFormat::Encode(PersistTagOf<T>(), *value);
    }

private:
    using EncodeFn = std::optional<std::vector<uint8_t>> (*)(const void* object);

    template <class T>
    static std::optional<std::vector<uint8_t>> EncodeAs(const void* object) {
        return EncodeObject(*static_cast<const T*>(object));
    }

    template <class T>
    void Bind(const T* object, std::weak_ptr<const void> life) {
        m_Object = object;
        // The whole object's address, so a pointer to one of its bases names the same object.
        if constexpr (std::is_polymorphic_v<T>) {
            m_Identity = dynamic_cast<const void*>(object);
        } else {
            m_Identity = object;
        }
        m_Life = std::move(life);
        m_Encode = &EncodeAs<T>;
    }

    const void* m_Object = nullptr;
    const void* m_Identity = nullptr;
    std::weak_ptr<const void> m_Life;
    EncodeFn m_Encode = nullptr;
};
