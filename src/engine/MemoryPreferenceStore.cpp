/*
 * Keeps preferences in one ordered map from key to a value that is either an int or a string,
 * looked up by string_view without building a key string. Writers that take a key first pass it to
 * NoteWrite, which counts the call and lists the key, and only then touch the map. Reads never
 * convert: a missing key and a value of the other type both give the caller's default.
 */
#include "engine/MemoryPreferenceStore.h"

#include <algorithm>

namespace engine {

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return m_Values.find(key) != m_Values.end();
}

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return defaultValue;
    }
    // Text is not parsed: after SetString("a", "5"), GetInt("a", 1) returns 1, although
    // HasKey("a") is true.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
    NoteWrite(key);
    // A key written before keeps its entry: the lives countdown writes every second.
    if (const auto it = m_Values.find(key); it != m_Values.end()) {
        it->second = value;
        return;
    }
    m_Values.emplace(std::string(key), Value(value));
}

std::string MemoryPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    NoteWrite(key);
    if (const auto it = m_Values.find(key); it != m_Values.end()) {
        if (std::string* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);  // in its own room when it fits
        } else {
            // The entry held an int, so there is no string to reuse; the assignment switches its
            // type under the same key.
            it->second = std::string(value);
        }
        return;
    }
    m_Values.emplace(std::string(key), Value(std::string(value)));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    NoteWrite(key);
    const auto it = m_Values.find(key);
    if (it != m_Values.end()) {
        m_Values.erase(it);
    }
}

void MemoryPreferenceStore::DeleteAll() {
    // No key is listed here: on a fresh store, DeleteAll leaves a count of 1 and an empty key
    // list.
    ++m_WriteCount;
    m_Values.clear();
}

void MemoryPreferenceStore::ResetWriteCount() {
    m_WriteCount = 0;
    m_WrittenKeys.clear();
}

void MemoryPreferenceStore::NoteWrite(std::string_view key) {
    ++m_WriteCount;
    // Each key once, however often it is written, so the record stays as small as the profile.
    if (std::find(m_WrittenKeys.begin(), m_WrittenKeys.end(), key) == m_WrittenKeys.end()) {
        m_WrittenKeys.emplace_back(key);
    }
}

}  // namespace engine
