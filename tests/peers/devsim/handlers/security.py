""""Security" and "system.multiSec": the encrypted envelope."""

from .. import multisec
from .base import ERR_INVALID_PARAM, Reply, handler, params_of, session_valid


@handler("Security.getEncryptInfo")
def get_encrypt_info(device, request):
    settings = device.profile["multisec"]
    return Reply(params={"asymmetric": settings["asymmetric"], "pub": multisec.pub_text(device),
                         "cipher": list(settings["cipher"])})


@handler("system.multiSec")
def multi_sec(device, request):
    """Opens the wrapped request, answers it as if it had come plain, and seals the answer
    (or sends it plain, as the profile's "multisec"."answer" says)."""
    try:
        inner, key, cbc, label = multisec.open_request(device, params_of(request))
    except multisec.MultiSecError as exc:
        device.annotate_message(inner={"error": str(exc)})
        return Reply.fail(ERR_INVALID_PARAM)
    device.annotate_message(inner={"method": inner["method"], "json": inner, "cipher": label})
    reply, _ = device.answer(inner["method"], inner, session_valid(device, inner))
    if reply is None:
        return None
    if device.profile["multisec"]["answer"] == "plain":
        return reply
    answer = reply.to_json(inner.get("id", 0), inner.get("session", 0))
    return Reply(params={"content": multisec.seal_answer(key, cbc, answer)})
