/*
 * Gives a test a folder of its own on disk and deletes it again when the object goes out of scope.
 * The path is built from the running test's name and the process id, so two objects alive in the
 * same test would share one folder; keep to one at a time.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace preferencetest {

// A fresh, empty folder under the test temp dir, removed again when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // Null when no test is running, so build this object only inside a test or its fixture.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("prefs-") + info->test_suite_name() + "-" + info->name() +
                           "-" + std::to_string(::getpid());
        // Typed suites have a slash in their name, which would otherwise split the path into
        // nested folders.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_Path = std::filesystem::path(testing::TempDir()) / name;
        // Clears what an earlier run may have left under the same name.
        RemoveAll();
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchFolder() { RemoveAll(); }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }

private:
    void RemoveAll() {
        // Errors are collected and ignored: the folder may not exist yet, and the destructor must
        // not throw.
        std::error_code ec;
        // Tests may leave folders without write permission behind.
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_Path, ec);
    }

    std::filesystem::path m_Path;
};

}  // namespace preferencetest
