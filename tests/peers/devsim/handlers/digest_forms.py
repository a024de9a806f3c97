"""The password digest an alarm host expects for arming and bypass: made with the
authority type, user name and realm of the session's login, without its random value."""

import base64
import hashlib

from ..digest import old_digest


def md5_upper(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper()


def arming_digest(authority, user, password, realm):
    """None for an authority type the host does not know."""
    kind = (authority or "Default").lower()
    if kind == "default":
        return md5_upper(md5_upper("%s:%s:%s" % (user, realm, password)))
    if kind == "olddigest":
        return md5_upper(old_digest(password))
    if kind == "basic":
        return base64.b64encode(("%s:%s" % (user, password)).encode("utf-8")).decode("ascii")
    return None
