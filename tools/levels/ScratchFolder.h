#pragma once

#include <filesystem>

// A folder of our own under the system's temporary folder, gone with this object. Its path is
// empty when it could not be made.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
