#pragma once
// A folder of the test's own on the real file system, for the tests of how a
// file is saved, and the looks at files and folders they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

class SafeWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tempFolder_ = pattern;
        // The copies a save in place keeps of a file's old content.
        ::setenv("XDG_CACHE_HOME", CacheHome().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CACHE_HOME");
        for (const auto& folder : lockedFolders_) ::chmod(folder.c_str(), 0755);
        std::error_code ec;
        std::filesystem::remove_all(tempFolder_, ec);
    }

    std::string TempFolder() const { return tempFolder_; }
    std::string PathOf(const std::string& name) const { return tempFolder_ + "/" + name; }
    // The user's cache folder the tests give the saves, and the folder in it
    // for the copies of old contents.
    std::string CacheHome() const { return tempFolder_ + "/cache"; }
    std::string CopyFolder() const { return CacheHome() + "/Quillon"; }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // Folders a test took the write bits from, given them back at its end.
    std::vector<std::string> lockedFolders_;

private:
    std::string tempFolder_;
};

inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The path's own status (a link's, not its target's).
inline struct stat LstatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}
