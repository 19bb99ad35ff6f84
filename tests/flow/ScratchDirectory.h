#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

// A fresh, empty directory under the test temp folder for the running test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "slimewell_";
        name += test->test_suite_name();
        name += '_';
        name += test->name();
        // Two builds may run the same test at once; a random suffix keeps them apart.
        name += '_';
        name += std::to_string(std::random_device{}());
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_Path = std::filesystem::path(testing::TempDir()) / name;
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchDirectory() {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }

    // Writes `text` to `relative` (creating folders) and returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view text) const {
        const std::filesystem::path file = m_Path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }

    [[nodiscard]] static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_Path;
};
