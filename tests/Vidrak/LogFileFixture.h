// A test whose decoder log goes to a file of its own, read back by the test and removed after it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "SoftControl.h"

class VidrakLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        d3d9soft::ResetAll();
        m_log = "/tmp/vidrak-log-" + std::to_string(getpid()) + ".txt";
        std::remove(m_log.c_str());
        setenv("OSTRYLOG_FILE", m_log.c_str(), 1);
    }
    void TearDown() override { std::remove(m_log.c_str()); }
    std::string Log() const {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_log;
};
