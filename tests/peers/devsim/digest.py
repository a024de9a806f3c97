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


def account_form(authority, user, account, realm):
    """What an account change must send as the account's password under this authority type
    (the login's forms, the default one without the random), or None when the device cannot
    tell: an account kept only as another type's digest, or an unknown type."""
    kind = (authority or "Default").lower()
    if "password" in account:
        if kind == "default":
            return md5_hex_upper("%s:%s:%s" % (user, realm, account["password"]))
        if kind == "olddigest":
            return old_digest(account["password"])
        if kind == "basic":
            return basic(user, account["password"])
        return None
    if kind == "default":
        return account.get("ha1")
    if kind == "olddigest":
        return account.get("old_digest")
    return None


def store_form(authority, user, account, sent):
    """Keeps a password that arrived in the account form: the device never sees it in the clear
    (except the reversible Basic form). False when the form is not valid for the user."""
    kind = (authority or "Default").lower()
    for key in ("password", "ha1", "old_digest"):
        account.pop(key, None)
    if kind == "default" and len(sent) == 32 and all(c in "0123456789ABCDEF" for c in sent):
        account["ha1"] = sent
        return True
    if kind == "olddigest" and len(sent) == 8 and sent.isalnum():
        account["old_digest"] = sent
        return True
    if kind == "basic":
        try:
            plain = base64.b64decode(sent, validate=True).decode("utf-8")
        except (ValueError, UnicodeDecodeError):
            return False
        name, sep, password = plain.partition(":")
        if sep and name == user:
            account["password"] = password
            return True
    return False


def expected_login(authority, user, account, realm, random):
    """The login's "password" for an account kept in the clear or as a digest."""
    if "password" in account:
        return expected_password(authority, user, account["password"], realm, random)
    kind = (authority or "Default").lower()
    if kind == "default" and "ha1" in account:
        return md5_hex_upper("%s:%s:%s" % (user, random, account["ha1"]))
    if kind == "olddigest":
        return account.get("old_digest")
    return None
