"""Workbook fixtures made with openpyxl, and checks of what the workbook layer saved.

  workbook_fixture.py make DIR                 write the fixtures into DIR
  workbook_fixture.py check-writeback ORIG NEW the result columns are in NEW, all else as in ORIG
  workbook_fixture.py check-template FILE LANG six job sheets with the expected titles
Exit status 0 when all is well; the reasons otherwise on stdout.
"""
import hashlib
import re
import shutil
import struct
import sys
import zipfile

import openpyxl

LONG_USER = "u" * 20
PWD_16 = "p" * 16
PWD_20 = "abcdefghijklmnopqrst"
PWD_33 = "q" * 33
ADDR_70 = "a" * 70


def make(folder):
    wb = openpyxl.Workbook()
    s1 = wb.active
    s1.title = "Upgrade"
    s1.append(["Device IP", "Port", "User Name", "Password", "Firmware File", "Result"])
    s1.append(["192.168.1.10", 37777, "admin", 123456, "/fw/image.bin"])
    # row 3 stays empty
    s1["A4"], s1["B4"], s1["C4"], s1["D4"], s1["E4"] = "10.0.0.5", "37777", LONG_USER, "pw", "fw2.bin"
    s1["F4"] = '="old"&"result"'
    s1["G4"] = 2.5

    s2 = wb.create_sheet("White List")
    s2.append(["IP"] * 17)
    s2.append(["10.1.0.1", 80, LONG_USER, "pw", "1.1.1.1", "1.1.1.9"])
    s2.append(["10.1.0.2", 81, LONG_USER, PWD_16])

    s3 = wb.create_sheet("Black List")
    s3.sheet_state = "hidden"
    s3.append(["IP"] * 17)
    s3.append(["10.2.0.1", 82, "admin", "pw"] + ["2.2.2.%d" % i for i in range(1, 13)])

    s4 = wb.create_sheet("Modify IP")
    s4["A3"] = "Device IP"
    s4["H3"] = "Result"
    s4.append(["10.3.0.1", 37777, "admin", PWD_20, "10.3.0.9", "255.255.255.0", "10.3.0.254"])
    s4.append([ADDR_70, None, "admin", "pw"])

    s5 = wb.create_sheet("Modify Password")
    s5.append(["Device IP", "Port", "User Name", "Password", "New Password", "Result"])
    s5.append(["10.4.0.1", 80, "admin", PWD_20, "NewPass1!"])
    s5.append(["10.4.0.2", 80, "admin", PWD_33, "x"])
    s5.append(["10.4.0.3", 80, "用户", "p" * 15, "y"])

    s6 = wb.create_sheet("Encode")
    s6.append(["Device IP", "Port", "User Name", "Password", "Compression", "Smart", "Result"])
    s6.append(["10.5.0.1", 80, "admin", "pw", "H.265", True])
    s6.append(["10.5.0.2", 80, "admin", "pw", "H.264", False])
    s6.append(["10.5.0.3", 80, "admin", "pw", "", "true"])
    s6.append(["10.5.0.4", 80, "admin", "pw", "H.264", "TRUE"])
    s6.append(["10.5.0.5", 80, "admin", "pw", "H.264", None])
    s6.append(["10.5.0.6", 80, "admin", PWD_16, "H.264", "yes"])
    s6["G7"] = "keep"

    plain = folder + "/plain.xlsx"
    wb.save(plain)
    add_formula_cache_and_calc_chain(plain, folder + "/main.xlsx")

    data = open(folder + "/main.xlsx", "rb").read()
    open(folder + "/corrupt.xlsx", "wb").write(data[: len(data) // 2])
    open(folder + "/ole.xlsx", "wb").write(bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 504)
    shutil.copyfile(folder + "/main.xlsx", folder + "/book.xls")


def add_formula_cache_and_calc_chain(src, dst):
    """This openpyxl writes text cells inline, formulas without their last value, and no
    calculation chain; the spreadsheet writes shared strings (some as rich text runs), the
    formula's last value and a chain. Make the package look like the spreadsheet's."""
    shared = []

    def to_shared(match):
        shared.append(match.group(2))
        return '<c r="%s" t="s"><v>%d</v></c>' % (match.group(1), len(shared) - 1)

    zin = zipfile.ZipFile(src)
    zout = zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED)
    for info in zin.infolist():
        data = zin.read(info.filename)
        name = info.filename
        if name.startswith("xl/worksheets/sheet") and name != "xl/worksheets/sheet6.xml":
            text = re.sub(r'<c r="([A-Z]+\d+)" t="inlineStr"><is><t>([^<]*)</t></is></c>', to_shared, data.decode())
            if name == "xl/worksheets/sheet1.xml":
                text, n = re.subn(r'<c r="F4"><f>(.*?)</f><v\s*/?>(</v>)?',
                                  r'<c r="F4" t="str"><f>\1</f><v>oldresult</v>', text)
                assert n == 1, text
            data = text.encode()
        elif name == "xl/_rels/workbook.xml.rels":
            data = data.replace(b"</Relationships>",
                                b'<Relationship Id="rIdCalc" Type="http://schemas.openxmlformats.org/'
                                b'officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>'
                                b'<Relationship Id="rIdSst" Type="http://schemas.openxmlformats.org/'
                                b'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
                                b'<Relationship Id="rIdExt" Type="http://schemas.openxmlformats.org/'
                                b'officeDocument/2006/relationships/externalLink" '
                                b'Target="file:///etc/passwd" TargetMode="External"/></Relationships>')
        elif name == "[Content_Types].xml":
            data = data.replace(b"</Types>",
                                b'<Override PartName="/xl/calcChain.xml" ContentType="application/'
                                b'vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>'
                                b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                                b'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        zout.writestr(info, data)
    items = []
    for text in shared:
        if text == "admin":
            # The same text as rich text runs, as the spreadsheet keeps formatted text.
            items.append('<si><r><t>ad</t></r><r><rPr><b/></rPr><t>min</t></r></si>')
        else:
            items.append("<si><t>%s</t></si>" % text)
    zout.writestr("xl/sharedStrings.xml",
                  '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                  '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" '
                  'uniqueCount="%d">%s</sst>' % (len(items), len(items), "".join(items)))
    zout.writestr("xl/calcChain.xml",
                  '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                  '<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                  '<c r="F4" i="1"/></calcChain>')
    zout.close()


def raw_entries(path):
    """name -> (CRC, method, size, digest of the stored bytes), in archive order."""
    out = {}
    with zipfile.ZipFile(path) as z, open(path, "rb") as fh:
        for zi in z.infolist():
            fh.seek(zi.header_offset)
            head = fh.read(30)
            n, m = struct.unpack("<HH", head[26:30])
            fh.seek(zi.header_offset + 30 + n + m)
            raw = fh.read(zi.compress_size)
            out[zi.filename] = (zi.CRC, zi.compress_type, zi.file_size, hashlib.sha256(raw).hexdigest())
    return out


WRITTEN = {
    ("Upgrade", "F2"): "Success",
    ("Upgrade", "F3"): "Other errors",
    ("Upgrade", "F4"): "network error, maybe timeout",
    ("Modify Password", "E2"): "0123",
    ("Modify Password", "F2"): "Setting Success",
    ("Modify Password", "F9"): "far below",
}
CHANGED = {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet5.xml", "xl/calcChain.xml",
           "xl/_rels/workbook.xml.rels", "[Content_Types].xml"}


def check_writeback(orig, new):
    problems = []
    before = openpyxl.load_workbook(orig)
    after = openpyxl.load_workbook(new)
    if before.sheetnames != after.sheetnames:
        problems.append("sheet names %r != %r" % (before.sheetnames, after.sheetnames))
    for ws in before.worksheets:
        ws2 = after[ws.title]
        if ws.sheet_state != ws2.sheet_state:
            problems.append("%s: state %s != %s" % (ws.title, ws.sheet_state, ws2.sheet_state))
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                cells[c.coordinate] = c.value
        for row in ws2.iter_rows():
            for c in row:
                cells.setdefault(c.coordinate, None)
        for coord, value in cells.items():
            want = WRITTEN.get((ws.title, coord), value)
            got = ws2[coord].value
            if got != want:
                problems.append("%s!%s: %r, expected %r" % (ws.title, coord, got, want))
    a, b = raw_entries(orig), raw_entries(new)
    if "xl/calcChain.xml" in b:
        problems.append("the calculation chain is still there")
    kept = [n for n in a if n != "xl/calcChain.xml"]
    if list(b) != kept:
        problems.append("entry order %r, expected %r" % (list(b), kept))
    for name, info in a.items():
        if name not in CHANGED and b.get(name) != info:
            problems.append("entry %s changed: %r -> %r" % (name, info, b.get(name)))
    z = zipfile.ZipFile(new)
    rels = z.read("xl/_rels/workbook.xml.rels").decode()
    if "calcChain" in rels or "calcChain" in z.read("[Content_Types].xml").decode():
        problems.append("the calculation chain is still referenced")
    if "TargetMode=\"External\"" not in rels:
        problems.append("the external link relationship was dropped")
    return problems


TITLES = {
    "en": (["Upgrade", "White List", "Black List", "Modify IP", "Modify Password", "Encode"],
           ["Device IP", "Port", "User Name", "Password"], "Result"),
    "zh": (["升级", "白名单", "黑名单", "修改IP", "修改密码", "编码配置"],
           ["设备IP", "端口", "用户名", "密码"], "结果"),
}
RESULT_COLUMN = [6, 17, 17, 8, 6, 7]


def check_template(path, lang):
    names, login, result = TITLES[lang]
    wb = openpyxl.load_workbook(path)
    problems = []
    if wb.sheetnames != names:
        problems.append("sheets %r" % wb.sheetnames)
    for ws, column in zip(wb.worksheets, RESULT_COLUMN):
        row = [c.value for c in ws[1]]
        if row[:4] != login or len(row) != column or row[-1] != result or None in row:
            problems.append("%s titles %r" % (ws.title, row))
        if ws.max_row != 1:
            problems.append("%s has %d rows" % (ws.title, ws.max_row))
    return problems


def main():
    cmd = sys.argv[1]
    if cmd == "make":
        make(sys.argv[2])
        return 0
    problems = check_writeback(sys.argv[2], sys.argv[3]) if cmd == "check-writeback" \
        else check_template(sys.argv[2], sys.argv[3])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
