"""A real RTSP server for the media tests: GStreamer's RTSP server streaming H.264 from a test
source (x264enc ! rtph264pay), with Digest authentication when a user is given.

Without --mount it serves one live stream at --path, encoded for each client apart unless
--shared is given (one encoder for every client, for clients that come and leave together). With --mount (once per file) it serves
recorded files: each mount is a file of --seconds seconds that ends (the server then sends its
RTCP BYE) and can be played from any point of it ("npt" ranges); every PLAY is reported as
"PLAY <mount> <Range or ->".

Prints "PORT <n>" once it listens on --address (127.0.0.1) and runs until its standard input
closes, so it ends with the test process that started it.
"""
import argparse
import sys
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--width", type=int, default=320)
    parser.add_argument("--height", type=int, default=240)
    parser.add_argument("--fps", type=int, default=30)
    parser.add_argument("--bitrate", type=int, default=512, help="kbit/s")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--path", default="/cam/realmonitor")
    parser.add_argument("--mount", action="append", default=[], help="a recorded file to serve")
    parser.add_argument("--seconds", type=int, default=2, help="length of each recorded file")
    parser.add_argument("--shared", action="store_true", help="one live pipeline for every client")
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", default="0")
    args = parser.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address(args.address)
    server.set_service(args.port)
    if args.mount:
        factories = {path: recorded_file(args) for path in args.mount}
        server.connect("client-connected", report_plays)
    else:
        factories = {args.path: live_stream(args)}
    for path, factory in factories.items():
        if args.user:
            protect(server, factory, args)
        server.get_mount_points().add_factory(path, factory)

    loop = GLib.MainLoop()
    if server.attach(None) == 0:
        print("ERROR cannot listen", flush=True)
        return 1
    print(f"PORT {server.get_bound_port()}", flush=True)

    def watch_stdin():
        sys.stdin.read()
        GLib.idle_add(loop.quit)

    threading.Thread(target=watch_stdin, daemon=True).start()
    loop.run()
    return 0


def live_stream(args):
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(
        "( videotestsrc is-live=true pattern=ball "
        f"! video/x-raw,width={args.width},height={args.height},framerate={args.fps}/1 "
        f"! x264enc tune=zerolatency speed-preset=ultrafast key-int-max={args.fps} bitrate={args.bitrate} "
        "! rtph264pay name=pay0 pt=96 )")
    # A pipeline per client unless asked: a media shared by clients that come and go at once trips
    # an assertion inside the server (stream rates asked while the media is being taken down),
    # which ends this process.
    factory.set_shared(args.shared)
    return factory


def recorded_file(args):
    # Not live, so that it can be played from any point; a key frame every 5 frames.
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(
        f"( videotestsrc num-buffers={args.fps * args.seconds} pattern=ball "
        f"! video/x-raw,width={args.width},height={args.height},framerate={args.fps}/1 "
        f"! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=5 bitrate={args.bitrate} "
        "! rtph264pay name=pay0 pt=96 )")
    factory.set_shared(False)
    return factory


def report_plays(server, client):
    def on_play(client, context):
        path = context.uri.abspath
        result, value = context.request.get_header(GstRtsp.RTSPHeaderField.RANGE, 0)
        ok = result == GstRtsp.RTSPResult.OK
        print(f"PLAY {path} {value if ok else '-'}", flush=True)
        return GstRtsp.RTSPStatusCode.OK

    client.connect("pre-play-request", on_play)


def protect(server, factory, args):
    auth = GstRtspServer.RTSPAuth()
    auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
    token = GstRtspServer.RTSPToken()
    token.set_string("media.factory.role", "viewer")
    auth.add_digest(args.user, args.password, token)
    server.set_auth(auth)
    permissions = GstRtspServer.RTSPPermissions()
    permissions.add_permission_for_role("viewer", "media.factory.access", True)
    permissions.add_permission_for_role("viewer", "media.factory.construct", True)
    factory.set_permissions(permissions)


if __name__ == "__main__":
    sys.exit(main())
