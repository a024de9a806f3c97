"""Workbooks for the device list sheet, made and read back with openpyxl.

  device_list.py make DIR     empty.xlsx, four.xlsx, offset.xlsx in DIR
  device_list.py dump FILE    the active sheet's name, then "row<TAB>column<TAB>value" per cell
  device_list.py widths FILE  "column<TAB>width" for each column of the active sheet with a width
"""
import sys

import openpyxl


def book(folder, name, fill):
    wb = openpyxl.Workbook()
    wb.active.title = "Jobs"
    wb.active["A1"] = "not the device list"
    devices = wb.create_sheet("Devices")
    fill(devices)
    wb.active = 1
    wb.save("%s/%s" % (folder, name))


def make(folder):
    book(folder, "empty.xlsx", lambda s: None)

    def four(s):
        for r in range(1, 5):
            s.cell(row=r, column=1, value="row%d" % r)
    book(folder, "four.xlsx", four)

    def offset(s):
        for r in range(2, 6):
            s.cell(row=r, column=1, value="row%d" % r)
    book(folder, "offset.xlsx", offset)


def dump(path):
    ws = openpyxl.load_workbook(path).active
    sys.stdout.write("%s\n" % ws.title)
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None:
                sys.stdout.write("%d\t%d\t%s\n" % (cell.row, cell.column, cell.value))


def widths(path):
    ws = openpyxl.load_workbook(path).active
    for dim in ws.column_dimensions.values():
        if dim.min is not None and dim.customWidth:
            for column in range(dim.min, dim.max + 1):
                sys.stdout.write("%d\t%s\n" % (column, dim.width))


def main():
    {"make": make, "dump": dump, "widths": widths}[sys.argv[1]](sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
