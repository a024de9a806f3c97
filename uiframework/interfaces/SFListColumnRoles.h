// Which column of a list control plays which part. The page that builds a list knows its
// columns; the list only acts on the roles it is given. -1: the list has no such column.
#pragma once

#include <cstdint>

struct SFListColumnRoles {
    // Row check boxes: never sorted, removed with checked rows, anchors the header check box.
    int32_t checkColumn = 0;
    // The one column whose edits are reported to the parent.
    int32_t editColumn = 5;
    // Operate buttons that stay in view while the list scrolls sideways.
    int32_t operateColumn = 6;
    // An operate button added here gets a progress bar beside it; its widgets go with a
    // removed row. Also kept in view while the list scrolls sideways.
    int32_t progressColumn = 7;
};
