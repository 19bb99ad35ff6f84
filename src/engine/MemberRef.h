#pragma once

// Named members that authored data can point at: a class lists the members of one value type it
// exposes, and a MemberRef binds one of them on one object by name, the way a designer picks
// "LocalScale" of some object in a track. The reference watches its object and reads as missing
// once the object is destroyed.
//
// Exposing members of a class:
//     template <>
//     struct engine::ExposedMembers<Badge, glm::vec3> {
//         static std::span<const engine::ExposedMember<Badge, glm::vec3>> List() {
//             static constexpr engine::ExposedMember<Badge, glm::vec3> members[] = {
//                 {"Offset", [](const Badge& b) { return b.Offset; },
//                  [](Badge& b, const glm::vec3& v) { b.Offset = v; }},
//             };
//             return members;
//         }
//     };

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeName.h"

namespace engine {

template <class T, class V>
struct ExposedMember {
    std::string_view Name;
    V (*Get)(const T&);
    void (*Set)(T&, const V&);
};

// Specialise for each class that exposes members of type V; the default exposes none.
template <class T, class V>
struct ExposedMembers {
    static std::span<const ExposedMember<T, V>> List() { return {}; }
};

// A GameObject exposes its transform: "Position" (world), "LocalPosition", "LocalScale" and
// "LocalEulerAngles" (degrees).
template <>
struct ExposedMembers<GameObject, glm::vec3> {
    static std::span<const ExposedMember<GameObject, glm::vec3>> List() {
        static constexpr ExposedMember<GameObject, glm::vec3> members[] = {
            {"Position", [](const GameObject& o) { return o.transform.GetPosition(); },
             [](GameObject& o, const glm::vec3& v) { o.transform.SetPosition(v); }},
            {"LocalPosition", [](const GameObject& o) { return o.transform.LocalPosition; },
             [](GameObject& o, const glm::vec3& v) { o.transform.LocalPosition = v; }},
            {"LocalScale", [](const GameObject& o) { return o.transform.LocalScale; },
             [](GameObject& o, const glm::vec3& v) { o.transform.LocalScale = v; }},
            {"LocalEulerAngles",
             [](const GameObject& o) { return o.transform.GetLocalEulerAngles(); },
             [](GameObject& o, const glm::vec3& v) { o.transform.SetLocalEulerAngles(v); }},
        };
        return members;
    }
};

// One member of one object, chosen by name. Empty (no target) by default.
template <class V>
class MemberRef {
public:
    MemberRef() = default;

    // The member `memberName` that T exposes, on `target`. An unknown name logs an error and gives
    // a reference with no target.
    template <class T>
    static MemberRef Bind(T* target, std::string_view memberName) {
        static_assert(std::is_base_of_v<Object, T>, "members are bound on world objects");
        MemberRef ref;
        ref.m_MemberName = std::string(memberName);
        for (const ExposedMember<T, V>& member : ExposedMembers<T, V>::List()) {
            if (member.Name == memberName) {
                ref.Attach(target, member.Get, member.Set);
                return ref;
            }
        }
        Log::Error("MemberRef: " + TypeName<T>() + " has no member named \"" + ref.m_MemberName +
                   "\"");
        return ref;
    }

    // A member given by its accessors rather than looked up by name.
    template <class T>
    static MemberRef Make(T* target, std::string memberName, V (*get)(const T&),
                          void (*set)(T&, const V&)) {
        static_assert(std::is_base_of_v<Object, T>, "members are bound on world objects");
        MemberRef ref;
        ref.m_MemberName = std::move(memberName);
        ref.Attach(target, get, set);
        return ref;
    }

    // The object exists (not destroyed) and the member is known.
    [[nodiscard]] bool HasTarget() const { return m_Get != nullptr && m_Target.Get() != nullptr; }
    [[nodiscard]] Object* Target() const { return m_Get != nullptr ? m_Target.Get() : nullptr; }
    [[nodiscard]] const std::string& MemberName() const { return m_MemberName; }

    // The member's value; empty when the target is missing.
    [[nodiscard]] std::optional<V> Get() const {
        Object* target = Target();
        if (target == nullptr) {
            return std::nullopt;
        }
        return m_Get(*target);
    }
    // Writes the member; false (nothing written) when the target is missing.
    bool Set(const V& value) const {
        Object* target = Target();
        if (target == nullptr) {
            return false;
        }
        m_Set(*target, value);
        return true;
    }

private:
    template <class T>
    void Attach(T* target, V (*get)(const T&), void (*set)(T&, const V&)) {
        if (target == nullptr || get == nullptr || set == nullptr) {
            return;
        }
        m_Target = Weak<Object>(target);
        m_Get = [get](const Object& o) { return get(static_cast<const T&>(o)); };
        m_Set = [set](Object& o, const V& v) { set(static_cast<T&>(o), v); };
    }

    Weak<Object> m_Target;
    std::string m_MemberName;
    std::function<V(const Object&)> m_Get;
    std::function<void(Object&, const V&)> m_Set;
};

}  // namespace engine
