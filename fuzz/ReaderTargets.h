#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The readers of files that come from outside the game (levels, the cell table, scripts, stored
// objects, the preference store), each behind one entry that takes a file's bytes. The fuzz
// targets and the replay of their kept findings both call these entries, so a kept input goes
// through exactly the code that once failed on it.
//
// An entry hands the bytes to the reader as the game would and lets it refuse them. It returns
// empty when the reader kept its word: it read the file, or refused it with its reason in the
// log. Otherwise it returns what the reader broke ("a refused level logs no reason"). A crash, a
// sanitizer report, a leak or a hang inside an entry is a fault of the reader.
struct ReaderTarget {
    // The target's name: its fuzz binary is fuzz_<Name>, its kept findings regressions/<Name>/.
    std::string_view Name;
    std::string (*Read)(std::span<const uint8_t> input);
};

class ReaderTargets {
public:
    // Every target, in the order make fuzz runs and reports them.
    [[nodiscard]] static std::span<const ReaderTarget> All();
    // The target of this name; a name that is none of them stops the program with a message.
    [[nodiscard]] static const ReaderTarget& Named(std::string_view name);

    // A level file's text, as the game reads "Levels/N.json"; a level that loads must also load
    // back, the same, from the text it is written as.
    static std::string ReadLevelFile(std::span<const uint8_t> input);
    // The cell type table's text, as the game reads "GridConfig.json"; a table that loads must
    // serve every lookup the board makes.
    static std::string ReadCellTable(std::span<const uint8_t> input);
    // A script's text; its good lines must keep the promises of ScriptFile (times that never go
    // back, cells from 1) and every message must start with the script's name.
    static std::string ReadScript(std::span<const uint8_t> input);
    // A stored object file's bytes, read as a StoredSample; a sample that reads must write back
    // to the same bytes.
    static std::string ReadStoredObject(std::span<const uint8_t> input);
    // The bytes as preferences.db in a fresh folder of its own: the store is opened on it, a few
    // of the game's keys are read and the store is closed; the folder is removed again. A store
    // that ends up keeping its values in memory only must have said why.
    static std::string ReadPreferenceFile(std::span<const uint8_t> input);
};
