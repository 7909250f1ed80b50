// A file system over a game folder and a user folder inside a private
// temporary folder, for the file system's tests.
#pragma once

#include "shell/FileSystemWin32.h"
#include "tests/shell/FileTestSupport.h"

#include <string>
#include <vector>

namespace testfiles {

// The bytes as the scrambled copy of a file holds them.
inline std::string Scrambled(std::string s)
{
    std::vector<std::uint8_t> v(s.begin(), s.end());
    ts::ScrambleBytes(v.data(), v.size(), v.data());
    return AsString(v);
}

// "game" in the temporary folder is the data root; the user root is
// userFolder there, with userSubfolder made inside it before it is set.
class FileSystemFixture : public ::testing::Test {
protected:
    explicit FileSystemFixture(std::string userFolder = "user", std::string userSubfolder = "")
        : userFolder_(std::move(userFolder)), userSubfolder_(std::move(userSubfolder))
    {
    }

    void SetUp() override
    {
        data = dir / "game";
        user = dir / userFolder_;
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(userSubfolder_.empty() ? user : user + "/" + userSubfolder_);
        fs.SetDataRoot(ts::ToWide(data));
        fs.SetUserRoot(ts::ToWide(user).c_str());
    }

    // The whole file through the file system, or "<missing>".
    std::string ReadAll(const std::wstring& path, bool* ok = nullptr)
    {
        ts::ByteVector out;
        const bool r = fs.ReadAll(out, path);
        if (ok)
            *ok = r;
        return r ? AsString(out) : "<missing>";
    }

    TempDir dir;
    std::string data;
    std::string user;
    ts::FileSystemWin32 fs;

private:
    std::string userFolder_;
    std::string userSubfolder_;
};

} // namespace testfiles
