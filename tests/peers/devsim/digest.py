"""The password forms a device checks in the second login stage."""

import base64
import hashlib


def md5_hex_upper(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper()


def default_digest(user, password, realm, random):
    ha1 = md5_hex_upper("%s:%s:%s" % (user, realm, password))
    return md5_hex_upper("%s:%s:%s" % (user, random, ha1))


def old_digest(password):
    """Eight characters: each folds two MD5 bytes into 0-9, A-Z, a-z."""
    d = hashlib.md5(password.encode("utf-8")).digest()
    out = []
    for i in range(8):
        r = (d[2 * i] + d[2 * i + 1]) % 62
        if r < 10:
            out.append(chr(ord("0") + r))
        elif r < 36:
            out.append(chr(ord("A") + r - 10))
        else:
            out.append(chr(ord("a") + r - 36))
    return "".join(out)


def basic(user, password):
    return base64.b64encode(("%s:%s" % (user, password)).encode("utf-8")).decode("ascii")


def expected_password(authority, user, password, realm, random):
    """What the client must send as "password" for this authority type, or None
    for a type the device does not know. The type is matched without regard to case,
    an empty one meaning the default digest."""
    kind = (authority or "Default").lower()
    if kind == "default":
        return default_digest(user, password, realm, random)
    if kind == "olddigest":
        return old_digest(password)
    if kind == "basic":
        return basic(user, password)
    return None
