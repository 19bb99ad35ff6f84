#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

// A folder of our own under the system's temporary folder, gone with this object. Its path is
// empty when it could not be made.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "slimewell-levels-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()) != nullptr) {
            m_Path = pattern;
        }
    }
    ~ScratchFolder() {
        if (!m_Path.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_Path, error);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
