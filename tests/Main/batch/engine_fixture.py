"""Workbooks for the batch job engine's tests, made with openpyxl.

  engine_fixture.py FILE PORT0 PORT1 PORT2 PORT3 FIRMWARE
      a workbook whose job sheets name emulated devices on 127.0.0.1, and a small firmware
      file for the upgrade sheet
"""
import sys

import openpyxl

LONG_PASSWORD = "admin123" + "x" * 12  # 20 characters: the reader marks the row


def main():
    path, firmware = sys.argv[1], sys.argv[6]
    port0, port1, port2, port3 = (int(a) for a in sys.argv[2:6])
    with open(firmware, "wb") as f:
        f.write(bytes(range(256)) * 64)

    wb = openpyxl.Workbook()
    up = wb.active
    up.title = "Upgrade"
    up.append(["Device IP", "Port", "User Name", "Password", "Firmware File", "Result"])
    up.append(["127.0.0.1", port0, "admin", "admin123", firmware])
    up.append(["127.0.0.1", port1, "admin", "admin123", firmware])
    up.append(["127.0.0.1", port2, "admin", "admin123", firmware])
    up.append(["127.0.0.1", port3, "admin", "admin123", firmware])

    white = wb.create_sheet("White List")
    white.append(["Device IP", "Port", "User Name", "Password"] +
                 ["Section%d_%s" % (k, e) for k in range(1, 7) for e in "SE"] + ["Result"])
    # Range 1 empty, range 2 used: one entry, from range 2.
    white.append(["127.0.0.1", port0, "admin", "admin123", None, None, "10.0.0.1", "10.0.0.9"])
    white.append(["127.0.0.1", port1, "nobody", "admin123", "10.1.0.1", "10.1.0.1"])
    # Range 1 with only its start.
    white.append(["127.0.0.1", port1, "admin", "admin123", "10.2.0.1"])

    black = wb.create_sheet("Black List")
    black.append([c.value for c in white[1]])
    black.append(["127.0.0.1", port0, "admin", "admin123", "10.3.0.1", "10.3.0.2"])

    ip = wb.create_sheet("Modify IP")
    ip.append(["Device IP", "Port", "User Name", "Password", "New IP", "New Mask", "New Gateway", "Result"])
    ip.append(["127.0.0.1", port0, "admin", "admin123", "10.20.30.40", "255.255.255.0", "10.20.30.1"])
    ip.append(["127.0.0.1", port1, "admin", "wrong-pass", "10.20.31.40", "255.255.255.0", "10.20.31.1"])
    # Gateway outside the new subnet.
    ip.append(["127.0.0.1", port1, "admin", "admin123", "10.20.32.40", "255.255.255.0", "10.20.99.1"])
    # A login password the record cannot hold: the reader's code stays, no login is made.
    ip.append(["127.0.0.1", port1, "admin", LONG_PASSWORD, "10.20.33.40", "255.255.255.0", "10.20.33.1"])

    pwd = wb.create_sheet("Modify Password")
    pwd.append(["Device IP", "Port", "User Name", "Password", "New Password", "Result"])
    pwd.append(["127.0.0.1", port0, "operator", "op-pass-7", "New-Pass#2024"])
    pwd.append(["127.0.0.1", port1, "admin", "wrong-pass", "Other-Pass#1"])
    pwd.append(["127.0.0.1", port1, "admin", "admin123", "lettersonly"])   # one class only
    pwd.append(["127.0.0.1", port1, "admin", "admin123", "Ab1!xyz"])       # 7 characters

    enc = wb.create_sheet("Encode")
    enc.append(["Device IP", "Port", "User Name", "Password", "Compression", "Smart", "Result"])
    enc.append(["127.0.0.1", port0, "admin", "admin123", "H.265", True])
    enc.append(["127.0.0.1", port1, "admin", "wrong-pass", "H.264", False])
    enc.append(["127.0.0.1", port1, "admin", "admin123", "h.264", None])  # case matters
    enc.append(["127.0.0.1", port1, "admin", "admin123", None, None])     # nothing to change
    enc.append(["127.0.0.1", port2, "admin", "admin123", "H.264", None])  # a channel not connected
    wb.save(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
