// Bounded random answers through the login machine (the fuzz target's body), run under the
// sanitizers with every build; some runs start from well-formed answers with bytes changed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Quenbry/login/LoginMachineFuzz.h"

TEST(LoginMachineFuzz, RandomAnswers) {
    // A fixed seed makes every run of this test the same.
    std::mt19937 random(4242);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(random() % 600);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        RunLoginMachine(bytes.data(), bytes.size());
    }
}

TEST(LoginMachineFuzz, WellFormedAnswersWithBytesChanged) {
    std::mt19937 random(99);
    const std::string answers[] = {
        R"({"result":false,"session":77,"error":{"code":268632079},"params":{"realm":"R","random":"N","encryption":"Default"}})",
        R"({"result":true,"session":77})",
        R"({"result":false,"error":{"code":268632071}})",
    };
    for (int round = 0; round < 2000; ++round) {
        // Masking with 6 keeps bit 0 clear, so a password is always set, while the probe and
        // digest bits vary.
        std::vector<uint8_t> input{static_cast<uint8_t>(random() & 6)};
        for (int i = 0; i < 3; ++i) {
            std::string answer = answers[random() % 3];
            // Pads with spaces to a multiple of four, since the length byte counts units of four:
            // 29 characters become 32, written as 8.
            answer.resize((answer.size() + 3) / 4 * 4, ' ');
            input.push_back(static_cast<uint8_t>(answer.size() / 4));
            input.insert(input.end(), answer.begin(), answer.end());
        }
        // Up to three changed bytes, never byte 0, so the setup stays as chosen while lengths or
        // answer text may break.
        for (int flips = random() % 4; flips > 0; --flips) input[1 + random() % (input.size() - 1)] = static_cast<uint8_t>(random());
        RunLoginMachine(input.data(), input.size());
    }
}
