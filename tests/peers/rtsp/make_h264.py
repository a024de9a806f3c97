"""Writes a short H.264 Annex-B stream made by GStreamer's x264enc (one access unit delimiter per
unit) for the decoding tests: make_h264.py <file> <width> <height> <frames>. Prints "PORT 0"
when done, as the test peers report readiness."""
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402


def main():
    path, width, height, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    Gst.init(None)
    pipeline = Gst.parse_launch(
        f"videotestsrc num-buffers={frames} pattern=ball ! video/x-raw,width={width},height={height},framerate=25/1 "
        "! x264enc speed-preset=ultrafast tune=zerolatency key-int-max=10 aud=true "
        "! video/x-h264,stream-format=byte-stream,alignment=au "
        f"! filesink location={path}")
    pipeline.set_state(Gst.State.PLAYING)
    message = pipeline.get_bus().timed_pop_filtered(30 * Gst.SECOND, Gst.MessageType.EOS | Gst.MessageType.ERROR)
    pipeline.set_state(Gst.State.NULL)
    if message is None or message.type != Gst.MessageType.EOS:
        print("ERROR encoding failed", flush=True)
        return 1
    print("PORT 0", flush=True)
    sys.stdin.read()
    return 0


if __name__ == "__main__":
    sys.exit(main())
