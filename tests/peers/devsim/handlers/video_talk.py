""""VideoTalkPeer": the device side of two-way talk and the audio broadcast.

"VideoTalkPeer.factory.instance" makes an instance for "params"."Channel"; "attachState" keeps
its "proc" and the connection it came on; "invite" answers true and then sends that connection
"client.notifyTalkState" notifications quoting the proc as "callback": the states of the
running profile's "talk" member in turn ("Ringing", then "Answer" by default), the "Answer"
naming {"media_addr", "audio_port", "video_port"} of that member as the device's media address
and ports. The test runs the UDP peer behind those ports. "detachState", "hangup", "refuse",
"remoteTalkControl" and "destroy" answer true for a known instance. What each instance was
asked is kept for the control command `state` (`talks`)."""

import asyncio
import json

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

DEFAULT_TALK = {"media_addr": "127.0.0.1", "audio_port": 0, "video_port": 0, "states": ["Ringing", "Answer"]}


def settings(device):
    talk = dict(DEFAULT_TALK)
    talk.update(device.profile.get("talk") or {})
    return talk


def talk_of(device, request):
    return device.talks.get(request.get("object"))


@handler("VideoTalkPeer.factory.instance")
def instance(device, request):
    oid = device.new_object_id()
    device.talks[oid] = {"channel": params_of(request).get("Channel"), "proc": None, "invites": [],
                         "calls": [], "destroyed": False}
    return Reply(result=oid)


@handler("VideoTalkPeer.attachState")
def attach(device, request):
    talk = talk_of(device, request)
    proc = params_of(request).get("proc")
    if talk is None or not isinstance(proc, int) or proc == 0:
        return Reply.fail(ERR_INVALID_PARAM)
    talk["proc"] = proc
    talk["conn"] = device.current_connection
    talk["session"] = request.get("session")
    return Reply()


@handler("VideoTalkPeer.invite")
def invite(device, request):
    talk = talk_of(device, request)
    if talk is None:
        return Reply.fail(ERR_INVALID_PARAM)
    talk["invites"].append(params_of(request))
    conn = talk.get("conn")
    if talk["proc"] is not None and conn is not None:
        conn.spawn(notify_states(conn, talk["session"], talk["proc"], settings(device)))
    return Reply()


def call_end(name):
    def answer(device, request):
        talk = talk_of(device, request)
        if talk is None:
            return Reply.fail(ERR_INVALID_PARAM)
        talk["calls"].append(name)
        if name == "detachState":
            talk["proc"] = None
        if name == "destroy":
            talk["destroyed"] = True
        return Reply()
    return answer


for _name in ("detachState", "hangup", "refuse", "remoteTalkControl", "destroy"):
    handler("VideoTalkPeer." + _name)(call_end(_name))


def state_body(proc, word, talk):
    state = {"State": word, "Numbers": ["8001"]}
    if word == "Answer":
        state["Talkback"] = {"Audio": {"AudioPort": talk["audio_port"]},
                             "Video": {"VideoPort": talk["video_port"]},
                             "MediaAddr": talk["media_addr"]}
    return {"method": "client.notifyTalkState", "callback": proc, "params": {"state": state}}


async def notify_states(conn, session, proc, talk):
    # The invitation's own answer goes out first, as a device answers before it rings.
    for _ in range(2):
        await asyncio.sleep(0)
    for word in talk["states"]:
        body = json.dumps(state_body(proc, word, talk)).encode("utf-8") + b"\n"
        await conn.send_message(body, b"", 0, session, {})


def describe(device):
    """What the control command `talks` reports: each instance with what it was asked."""
    return [{"object": oid, "channel": t["channel"], "proc": t["proc"], "invites": t["invites"],
             "calls": t["calls"], "destroyed": t["destroyed"]} for oid, t in sorted(device.talks.items())]
