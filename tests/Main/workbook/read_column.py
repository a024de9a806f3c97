"""Prints one column of one worksheet as the spreadsheet would show it, read with openpyxl.

  read_column.py FILE SHEET COLUMN     sheet and column counted from 1
One line per non-empty cell: the row number, a tab, the value.
"""
import sys

import openpyxl


def main():
    path, sheet, column = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    ws = openpyxl.load_workbook(path).worksheets[sheet - 1]
    for row in range(1, ws.max_row + 1):
        value = ws.cell(row=row, column=column).value
        if value is not None:
            sys.stdout.write("%d\t%s\n" % (row, value))
    return 0


if __name__ == "__main__":
    sys.exit(main())
