"""Self-tests of the emulator's secure requests: the client side is written here from the wire
form with python3-cryptography, independently of the emulator's multisec module."""

import base64
import json
import os
import unittest

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

from .client import Client, Emulator

PROFILE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "profiles", "doorstation.json")
IV = b"7302518496203751"
EMU = None


def setUpModule():
    global EMU
    EMU = Emulator("--profile", PROFILE)


def tearDownModule():
    EMU.close()


def aes(key, cbc, data, encrypt):
    cipher = Cipher(algorithms.AES(key), modes.CBC(IV) if cbc else modes.ECB())
    if encrypt:
        data += b"\0" * (-len(data) % 16)
    ctx = cipher.encryptor() if encrypt else cipher.decryptor()
    return ctx.update(data) + ctx.finalize()


def wrap(pub, label, inner, key=b"1234567890123456"):
    """The params of a "system.multiSec" request carrying `inner`."""
    items = dict(item.split(":") for item in pub.split(","))
    public = rsa.RSAPublicNumbers(int(items["E"], 16), int(items["N"], 16)).public_key()
    oaep = label == "ROAE-128"
    pad = (padding.OAEP(padding.MGF1(hashes.SHA1()), hashes.SHA1(), None) if oaep
           else padding.PKCS1v15())
    plain = ("[" + json.dumps(inner) + "\n]").encode()
    return {"cipher": label, "salt": public.encrypt(key, pad).hex().upper(),
            "content": base64.b64encode(aes(key, label == "RPAC-128", plain, True)).decode()}


class MultiSecTest(unittest.TestCase):
    def setUp(self):
        EMU.ok("reset")
        self.c = Client(EMU.port())
        self.addCleanup(self.c.close)
        self.assertIs(self.c.login("admin", "admin123")[1]["result"], True)

    def encrypt_info(self):
        _, answer, _ = self.c.call("Security.getEncryptInfo", 2)
        return answer["params"]

    def open_door(self, label, door=1, rid=3):
        inner = {"id": 99, "method": "accessControl.openDoor", "session": self.c.session,
                 "params": {"DoorIndex": door, "Type": "Remote", "UserID": "1001"}}
        return self.c.call("system.multiSec", rid, wrap(self.encrypt_info()["pub"], label, inner))[1]

    def test_encryption_information(self):
        info = self.encrypt_info()
        self.assertEqual(info["cipher"], ["AES", "RPAC", "ROAE"])
        self.assertEqual(info["asymmetric"], "RSA")
        modulus = info["pub"].split(",")[0].split(":")[1]
        self.assertEqual(len(modulus), 256)
        self.assertEqual(EMU.ok("set_multisec", cipher=["AES"])["pub"], info["pub"])
        self.assertEqual(self.encrypt_info()["cipher"], ["AES"])

    def test_each_cipher_opens_the_request_and_seals_the_answer(self):
        key = b"1234567890123456"
        for label in ("AES-128", "RPAC-128", "ROAE-128"):
            with self.subTest(label=label):
                answer = self.open_door(label)
                self.assertEqual(answer["id"], 3)
                sealed = base64.b64decode(answer["params"]["content"])
                text = aes(key, label == "RPAC-128", sealed, False).rstrip(b"\0")
                self.assertEqual(json.loads(text)[0]["result"], True)
                self.assertEqual(json.loads(text)[0]["id"], 99)
                msg = EMU.ok("record")["messages"][-1]
                self.assertEqual(msg["inner"]["method"], "accessControl.openDoor")
                self.assertEqual(msg["inner"]["cipher"], label)
                self.assertEqual(msg["inner"]["json"]["params"]["UserID"], "1001")
        self.assertEqual(EMU.ok("wait", method="accessControl.openDoor", count=3)["seen"], 3)

    def test_plain_answers_and_refusals(self):
        EMU.ok("set_multisec", answer="plain")
        answer = self.open_door("AES-128", door=5)
        self.assertIs(answer["result"], False)
        self.assertNotIn("params", answer)

    def test_a_request_that_does_not_open_is_refused_and_recorded(self):
        params = wrap(self.encrypt_info()["pub"], "AES-128", {"method": "x"})
        params["cipher"] = "ROAE-128"  # the salt was made with PKCS #1 v1.5
        answer = self.c.call("system.multiSec", 4, params)[1]
        self.assertIs(answer["result"], False)
        self.assertIn("does not decrypt", EMU.ok("record")["messages"][-1]["inner"]["error"])

    def test_a_device_without_the_method(self):
        EMU.ok("configure", profile={"services": {"system": ["system.listMethod"]}})
        answer = self.c.call("system.multiSec", 5, {})[1]
        self.assertEqual(answer["error"]["code"], 0x10000002)


if __name__ == "__main__":
    unittest.main()
