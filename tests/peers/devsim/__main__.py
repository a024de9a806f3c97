"""Command line: python3 -m devsim [--profile FILE] [--devices N] [--port P] ..."""

import argparse
import asyncio
import json
import os
import signal
import sys
import threading

from . import profile as profiles
from .emulator import Emulator


def parse_args(argv):
    p = argparse.ArgumentParser(prog="devsim", description="Emulated devices on 127.0.0.1.")
    p.add_argument("--profile", help="device profile (JSON); default: a small IP camera")
    p.add_argument("--devices", type=int, default=1, help="number of devices (default 1)")
    p.add_argument("--port", type=int, default=0,
                   help="first device port; device i listens on port+2i and, with the probe, "
                        "port+2i+1 (default: ports the system chooses)")
    p.add_argument("--control-port", type=int, default=0, help="control port (default: chosen)")
    p.add_argument("--host", default="127.0.0.1",
                   help="loopback address to listen on (default 127.0.0.1); a test that needs a "
                        "fixed port of its own takes an address of its own")
    p.add_argument("--exit-on-stdin-eof", action="store_true",
                   help="stop when standard input closes (so a crashed test leaves no emulator)")
    args = p.parse_args(argv)
    if args.devices < 1:
        p.error("--devices must be at least 1")
    return args


async def main(args):
    base = profiles.load(args.profile)
    emu = Emulator(base, args.devices, args.host)
    await emu.start(args.port, args.control_port)
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, emu.stopped.set)
    if args.exit_on_stdin_eof:
        threading.Thread(target=_watch_stdin, args=(loop, emu.stopped), daemon=True).start()
    sys.stdout.write(json.dumps(emu.describe()) + "\n")
    sys.stdout.flush()
    await emu.stopped.wait()
    await emu.close()


def _watch_stdin(loop, stopped):
    """The parent holds the other end of standard input: its end means the parent is gone."""
    try:
        while os.read(sys.stdin.fileno(), 4096):
            pass
    except OSError:
        pass
    loop.call_soon_threadsafe(stopped.set)


if __name__ == "__main__":
    try:
        asyncio.run(main(parse_args(sys.argv[1:])))
    except (OSError, ValueError) as exc:
        sys.stderr.write("devsim: %s\n" % exc)
        sys.exit(2)
