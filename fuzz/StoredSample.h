#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/persistence/CheckedJson.h"

// A saved object with the kinds of fields the game's saved objects hold (text, whole numbers,
// fractions, switches, lists and tables), as the type damaged stored files are read as.
struct StoredSample {
    static constexpr const char* PersistTag = "StoredSample";
    std::string Name;
    int Coins = 0;
    float Volume = 1.0f;
    bool Vibrate = true;
    std::vector<int> Stars;
    std::map<std::string, int> Counts;
    friend bool operator==(const StoredSample&, const StoredSample&) = default;
};
PERSIST_FIELDS(StoredSample, Name, Coins, Volume, Vibrate, Stars, Counts)

// Another saved type, whose files a StoredSample read must pass over without a word.
struct StoredOther {
    static constexpr const char* PersistTag = "StoredOther";
    std::vector<std::string> Lines;
};
PERSIST_FIELDS(StoredOther, Lines)
