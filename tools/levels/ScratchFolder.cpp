/*
 * Makes a uniquely named temporary folder with mkdtemp, which fills in the pattern's X's in place,
 * and removes it with its contents on destruction.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "slimewell-levels-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()) != nullptr) {
        m_Path = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (!m_Path.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
}
