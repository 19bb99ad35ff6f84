#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/IPreferenceStore.h"

namespace engine {

// A preference store that lives in memory only: what tests and the headless world use, and what
// the desktop store falls back to when it has no usable file.
//
// One entry per key, holding its latest value: a long session that writes the same keys again
// and again (the lives countdown, every second) keeps the store the size of the profile.
//
// It counts writes so a test can check what a piece of code stored: every SetInt, SetString,
// DeleteKey and DeleteAll call counts as one write (whether or not it changed anything), and the
// keys passed to SetInt, SetString and DeleteKey are listed once each, in the order first written.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    MemoryPreferenceStore() = default;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    [[nodiscard]] int WriteCount() const { return m_WriteCount; }
    // The keys written since the last reset, each once, in the order first written.
    [[nodiscard]] const std::vector<std::string>& WrittenKeys() const { return m_WrittenKeys; }
    // Forgets the write history (not the values), e.g. after a test has set up its profile.
    void ResetWriteCount();

private:
    using Value = std::variant<int32_t, std::string>;

    void NoteWrite(std::string_view key);

    std::map<std::string, Value, std::less<>> m_Values;
    int m_WriteCount = 0;
    std::vector<std::string> m_WrittenKeys;
};

}  // namespace engine
