// Shared by the workbook tests: a temporary folder, the openpyxl fixture script and file bytes.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace workbook_test {

class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "wbtest.XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp");
        m_path = templ;
    }
    ~TempDir() {
        std::error_code ec;
        // Tests take write permission away; give it back so that the folder can go.
        for (auto& e : std::filesystem::recursive_directory_iterator(m_path, ec))
            if (e.is_directory()) chmod(e.path().c_str(), 0700);
        chmod(m_path.c_str(), 0700);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a Python script of the tests with the arguments; its output and exit status.
inline int RunPythonScript(const std::string& script, const std::string& args, std::string& output) {
    const std::string cmd = "/usr/bin/python3 " + Quote(script) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    output.clear();
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the fixture script with the arguments; its output and exit status.
inline int RunFixtureScript(const std::string& args, std::string& output) {
    return RunPythonScript(WORKBOOK_FIXTURE_SCRIPT, args, output);
}

inline void MakeFixtures(const std::string& folder) {
    std::string out;
    ASSERT_EQ(RunFixtureScript("make " + Quote(folder), out), 0) << out;
}

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace workbook_test
