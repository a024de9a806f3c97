// One column of a saved workbook as openpyxl reads it (read_column.py): row -> text.
#pragma once

#include "port/excel/WorkbookFixture.h"

#include <map>
#include <sstream>
#include <string>

// Runs the read_column script with python3 on the file, sheet and column, and parses each
// "row<TAB>text" line into the map; a failed start or a non-zero exit adds a gtest failure, and
// the parsed cells are still returned.
inline std::map<int, std::string> ReadColumnWithOpenpyxl(const std::string& file, int sheet, int column) {
    using workbook_test::Quote;
    const std::string cmd = "/usr/bin/python3 " + Quote(READ_COLUMN_SCRIPT) + " " + Quote(file) + " " +
                            std::to_string(sheet) + " " + std::to_string(column) + " 2>&1";
    std::map<int, std::string> cells;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << cmd;
        return cells;
    }
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        // Lines without a tab, such as merged error text, are skipped; a later line for the same
        // row overwrites the earlier one.
        if (tab != std::string::npos) cells[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return cells;
}
