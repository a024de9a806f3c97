"""Column widths of a workbook, made and read back with openpyxl.

  column_widths.py make FILE    a sheet with texts of several lengths and widths of its own
  column_widths.py read FILE    "min<TAB>max<TAB>width<TAB>hidden" per column range of the first
                                sheet, then "cell<TAB>value" per cell
"""
import sys

import openpyxl


def make(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Widths"
    ws["A1"] = "Serial No."
    ws["A2"] = "2.800.0000000.1.R"
    ws["B1"] = "x"
    ws.column_dimensions["B"].width = 30
    ws["C1"] = "设备名称"
    ws["D1"] = "d"
    ws["E1"] = "e"
    ws["F1"] = "f"
    # One range of three columns, hidden, that the fit of its middle column cuts in three.
    ws.column_dimensions.group("D", "F", hidden=True)
    ws.column_dimensions["D"].width = 20
    ws["H1"] = 12345
    wb.save(path)


def read(path):
    ws = openpyxl.load_workbook(path).worksheets[0]
    for dim in sorted(ws.column_dimensions.values(), key=lambda d: d.min or 0):
        if dim.min is None:
            continue
        sys.stdout.write("%d\t%d\t%s\t%d\n" % (dim.min, dim.max, dim.width, 1 if dim.hidden else 0))
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None:
                sys.stdout.write("%s\t%s\n" % (cell.coordinate, cell.value))


def main():
    {"make": make, "read": read}[sys.argv[1]](sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
