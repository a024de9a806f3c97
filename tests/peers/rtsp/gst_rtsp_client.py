"""GStreamer's own RTSP client for the live-view benchmark: rtspsrc ! rtph264depay ! fakesink on
the given URL for the given seconds, answering a challenge with the given user and password. Prints "PORT 0" once playing, then, when done,
"RESULT <frames> <cpu seconds of this process while streaming>"."""
import sys
import time

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402


def main():
    url, seconds, user, password = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
    Gst.init(None)
    pipeline = Gst.parse_launch(
        f"rtspsrc location={url} protocols=tcp latency=0 user-id={user} user-pw={password} ! rtph264depay ! video/x-h264,alignment=au "
        "! fakesink name=sink signal-handoffs=true sync=false")
    frames = [0]
    pipeline.get_by_name("sink").connect("handoff", lambda *a: frames.__setitem__(0, frames[0] + 1))
    pipeline.set_state(Gst.State.PLAYING)
    pipeline.get_state(10 * Gst.SECOND)
    print("PORT 0", flush=True)
    start_frames, start_cpu = frames[0], time.process_time()
    time.sleep(seconds)
    result = (frames[0] - start_frames, time.process_time() - start_cpu)
    pipeline.set_state(Gst.State.NULL)
    print(f"RESULT {result[0]} {result[1]:.3f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
