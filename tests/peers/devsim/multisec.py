"""The secure requests: the device's RSA key pair, "Security.getEncryptInfo" and the
"system.multiSec" envelope (AES-128 of the wrapped request under a key sent RSA-encrypted).

Written from the wire form alone, with python3-cryptography: it shares nothing with the SDK's
own encryption, so that a fault there shows here as a request that does not decrypt."""

import base64
import binascii
import json

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

# The CBC initialisation vector of "RPAC-128": part of the protocol, the same 16 ASCII digits
# on both ends (the SDK's kMultiSecCbcIv).
CBC_IV = b"7302518496203751"
KEY_LENGTH = 16

# Cipher label -> (CBC, OAEP)
LABELS = {"AES-128": (False, False), "RPAC-128": (True, False), "ROAE-128": (False, True)}
# Offered cipher name -> the label a client then uses
NAME_LABELS = {"AES": "AES-128", "RPAC": "RPAC-128", "ROAE": "ROAE-128"}

ANSWER_MODES = ("encrypted", "plain")


class MultiSecError(Exception):
    """The secure request cannot be opened; the text says why (it goes into the record)."""


def key_pair(device):
    """The device's RSA key pair, made on first use and kept across resets."""
    bits = int(device.profile["multisec"]["key_bits"])
    key = getattr(device, "rsa_key", None)
    if key is None or key.key_size != bits:
        key = rsa.generate_private_key(public_exponent=65537, key_size=bits)
        device.rsa_key = key
    return key


def pub_text(device):
    numbers = key_pair(device).public_key().public_numbers()
    return "N:%X,E:%X" % (numbers.n, numbers.e)


def rsa_padding(oaep):
    if oaep:
        return padding.OAEP(mgf=padding.MGF1(algorithm=hashes.SHA1()), algorithm=hashes.SHA1(),
                            label=None)
    return padding.PKCS1v15()


def aes(key, cbc, data, encrypt):
    """AES-128 with zero padding: the last partial block is filled with zero bytes."""
    mode = modes.CBC(CBC_IV) if cbc else modes.ECB()
    cipher = Cipher(algorithms.AES(key), mode)
    if encrypt:
        if len(data) % 16:
            data += b"\0" * (16 - len(data) % 16)
        ctx = cipher.encryptor()
    else:
        if len(data) % 16:
            raise MultiSecError("content is %d bytes, not whole blocks" % len(data))
        ctx = cipher.decryptor()
    return ctx.update(data) + ctx.finalize()


def open_request(device, params):
    """The wrapped request of a "system.multiSec" request's params, with the key and mode
    that its answer is sealed with: (request, key, cbc, label)."""
    label = params.get("cipher")
    if label not in LABELS:
        raise MultiSecError("unknown cipher %r" % (label,))
    cbc, oaep = LABELS[label]
    salt, content = params.get("salt"), params.get("content")
    if not isinstance(salt, str) or not isinstance(content, str):
        raise MultiSecError("salt and content must be texts")
    try:
        wrapped_key = binascii.unhexlify(salt)
        sealed = base64.b64decode(content, validate=True)
    except (binascii.Error, ValueError) as exc:
        raise MultiSecError("salt or content not decodable: %s" % exc)
    private = key_pair(device)
    block = private.key_size // 8
    if not wrapped_key or len(wrapped_key) % block:
        raise MultiSecError("salt is %d bytes, not whole key blocks" % len(wrapped_key))
    try:
        key = b"".join(private.decrypt(wrapped_key[i:i + block], rsa_padding(oaep))
                       for i in range(0, len(wrapped_key), block))
    except ValueError:
        raise MultiSecError("salt does not decrypt with %s" % label)
    if len(key) != KEY_LENGTH:
        raise MultiSecError("key is %d bytes" % len(key))
    text = aes(key, cbc, sealed, encrypt=False).split(b"\0", 1)[0]
    try:
        wrapped = json.loads(text.decode("utf-8"), strict=False)
    except ValueError:
        raise MultiSecError("content is no JSON")
    if not isinstance(wrapped, list) or not wrapped or not isinstance(wrapped[0], dict) \
            or not isinstance(wrapped[0].get("method"), str):
        raise MultiSecError("content is no array holding a request")
    if wrapped[0]["method"] == "system.multiSec":
        raise MultiSecError("a secure request inside a secure request")
    return wrapped[0], key, cbc, label


def seal_answer(key, cbc, answer):
    """The answer's content: Base64 of the AES-encrypted text of [answer]."""
    text = json.dumps([answer], ensure_ascii=False, separators=(", ", " : ")).encode("utf-8")
    return base64.b64encode(aes(key, cbc, text, encrypt=True)).decode("ascii")
