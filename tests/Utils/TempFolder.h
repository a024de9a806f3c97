// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <cstdlib>

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        // TMPDIR is used only when it is set and non-empty, otherwise /tmp; mkdtemp overwrites the
        // six X's inside the string's own buffer, which is why data() is passed and the finished
        // name is read back from its result.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qbtest.XXXXXX";
        // When mkdtemp fails, path stays empty and the destructor then removes nothing.
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload is used so that a failed removal cannot throw out of the
        // destructor.
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // Copies are refused because two objects would both remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }
    bool IsEmpty() const { return std::filesystem::is_empty(path); }

    std::string path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
