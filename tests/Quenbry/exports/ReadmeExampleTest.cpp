// The README's example program, built from the README's own text, logs in to the emulated
// camera and prints its clock.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/EmulatorTest.h"

namespace {

class ReadmeExampleTest : public testsupport::EmulatorTest {
protected:
    // The program's standard output and its exit status.
    static std::pair<std::string, int> Run(const std::string& arguments) {
        const std::string command = std::string(README_EXAMPLE) + " " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {"", -1};
        std::string output;
        char chunk[256];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
        const int status = pclose(pipe);
        return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
};

TEST_F(ReadmeExampleTest, PrintsTheDevicesClock) {
    const std::string port = std::to_string(Emulator().Port());
    const auto [output, status] = Run("127.0.0.1 " + port + " admin admin123");
    EXPECT_EQ(status, 0);
    // The camera's clock stands still at its profile's time until someone sets it.
    EXPECT_EQ(output, "2024-03-18 08:30:00\n");

    const auto refused = Run("127.0.0.1 " + port + " admin wrong");
    EXPECT_EQ(refused.second, 1);
    EXPECT_EQ(refused.first, "");
}

}  // namespace
