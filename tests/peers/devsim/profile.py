"""Device profiles: JSON files describing one kind of device."""

import copy
import json
import os

PROFILE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "profiles")
DEFAULT_PROFILE = os.path.join(PROFILE_DIR, "ipcamera.json")

# Members a profile may leave out, and what a device then has.
DEFAULTS = {
    "name": "device",
    "identity": {"class": "IPC", "type": "IPC", "serial": "EMU0000000",
                 "software_version": "1.0.0", "build_date": "2024-01-01",
                 "web_version": "1.0.0", "hardware_version": "1.00"},
    "realm": "Login to device",
    "authority": "Default",
    "probe": "redirect",
    "users": [],
    # The rights a device knows, and its groups ({"name", "memo", "authorities"}).
    "authorities": [],
    "groups": [],
    "channels": {"video_inputs": 0, "video_outputs": 0, "alarm_inputs": 0, "alarm_outputs": 0,
                 "doors": 0},
    "product_definitions": {},
    "services": {},
    "config": {},
    # The device's clock ("global.getCurrentTime"); it stands still until it is set.
    "clock": "2024-01-01 00:00:00",
    # What a device is and has (see README: system, recording, storage, network, media caps).
    "api_version": [0, 1, 0],
    "system": {},
    "recording": [],
    "storage": [],
    "work_directories": [],
    "network": {"interfaces": [], "remote_devices": []},
    "media_caps": {"video_inputs": [], "audio_formats": []},
    # The secure requests: key size, offered cipher names, answers encrypted or plain.
    "multisec": {"key_bits": 1024, "asymmetric": "RSA", "cipher": ["AES", "RPAC", "ROAE"],
                 "answer": "encrypted"},
}

PROBE_MODES = ("redirect", "refuse", "ignore", "off")
ANSWER_MODES = ("encrypted", "plain")


def load(path=None):
    with open(path or DEFAULT_PROFILE, "r", encoding="utf-8") as f:
        return normalise(json.load(f))


def normalise(data):
    if not isinstance(data, dict):
        raise ValueError("a profile is a JSON object")
    out = copy.deepcopy(DEFAULTS)
    for key, value in data.items():
        if key in ("identity", "channels", "multisec") and isinstance(value, dict):
            out[key].update(value)
        else:
            out[key] = copy.deepcopy(value)
    if out["probe"] not in PROBE_MODES:
        raise ValueError("probe must be one of %s" % ", ".join(PROBE_MODES))
    if out["multisec"]["answer"] not in ANSWER_MODES:
        raise ValueError("multisec answer must be one of %s" % ", ".join(ANSWER_MODES))
    bits = out["multisec"]["key_bits"]
    if not isinstance(bits, int) or bits < 512 or bits > 4096:
        raise ValueError("multisec key_bits must be 512 to 4096")
    for user in out["users"]:
        if "name" not in user or not {"password", "ha1", "old_digest"} & set(user):
            raise ValueError("every user needs a name and a password")
    return out


def for_device(profile, index):
    """The profile of device `index` of several: each has its own serial number."""
    p = copy.deepcopy(profile)
    if index:
        p["identity"]["serial"] = "%s-%d" % (p["identity"]["serial"], index)
    return p
