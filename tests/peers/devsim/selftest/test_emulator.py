"""Self-tests of the device emulator over real loopback sockets."""

import base64
import json
import socket
import time
import unittest

from .client import Client, Emulator, header, parse_header, password_for

EMU = None


def setUpModule():
    global EMU
    EMU = Emulator("--devices", "2")


def tearDownModule():
    EMU.close()


class EmulatorTest(unittest.TestCase):
    def setUp(self):
        EMU.ok("reset")
        self.clients = []

    def tearDown(self):
        for c in self.clients:
            c.close()

    def client(self, device=0, login_port=False):
        c = Client(EMU.port(device, login_port))
        self.clients.append(c)
        return c

    def logged_in(self, device=0):
        c = self.client(device)
        first, second = c.login("admin", "admin123")
        self.assertIs(second["result"], True)
        return c


class LoginTest(EmulatorTest):
    def test_stage_one_challenge(self):
        c = self.client()
        c.send({"method": "global.login", "id": 1,
                "params": {"userName": "admin", "password": ""}}, 1, session=0)
        heads, answer, _ = c.read_message()
        self.assertEqual(heads[0]["request_id"], 1)
        self.assertEqual(heads[0]["magic"], b"TNIP")
        self.assertIs(answer["result"], False)
        self.assertEqual(answer["error"]["code"], 0x1003000F)
        self.assertNotEqual(answer["session"], 0)
        self.assertEqual(heads[0]["session"], answer["session"])
        self.assertEqual(answer["params"]["realm"], "Login to EMU0000001")
        self.assertEqual(answer["params"]["encryption"], "Default")
        self.assertTrue(answer["params"]["random"])

    def test_each_authority_type_logs_in_with_its_digest_and_refuses_a_wrong_one(self):
        for kind in ("Default", "OldDigest", "Basic"):
            with self.subTest(kind=kind):
                EMU.ok("reset")
                EMU.ok("configure", profile={"authority": kind})
                c = self.client()
                first, second = c.login("operator", "op-pass-7")
                self.assertEqual(first["params"]["encryption"], kind)
                self.assertIs(second["result"], True)
                self.assertEqual(second["session"], first["session"])
                self.assertEqual(second["id"], 2)
                wrong = self.client()
                _, refused = wrong.login("operator", "op-pass-8")
                self.assertIs(refused["result"], False)
                self.assertEqual(refused["error"]["code"], 0x10030007)

    def test_digest_of_another_type_is_refused(self):
        # A Default device must not take the Basic form of the right password.
        c = self.client()
        _, answer = c.login("admin", "admin123", kind="Basic")
        self.assertEqual(answer["error"]["code"], 0x10030007)

    def test_refusal_codes(self):
        cases = [("nobody", "x", 0x10030006), ("locked", "locked123", 0x10030008)]
        for user, password, code in cases:
            with self.subTest(user=user):
                _, answer = self.client().login(user, password)
                self.assertIs(answer["result"], False)
                self.assertEqual(answer["error"]["code"], code)

    def test_a_challenge_allows_one_second_stage(self):
        # Whether the first try succeeded or not, the same challenge cannot be used again.
        for first_password in ("admin123", "wrong"):
            with self.subTest(first_password=first_password):
                c = self.client()
                first, _ = c.login("admin", first_password)
                c.send({"method": "global.login", "id": 2, "session": first["session"],
                        "params": {"userName": "admin", "authorityType": "Default",
                                   "password": password_for("Default", "admin", "admin123",
                                                            first["params"]["realm"],
                                                            first["params"]["random"])}}, 2)
                answer = c.read_message()[1]
                self.assertIs(answer["result"], False)
                self.assertEqual(answer["error"]["code"], 0x10000003)

    def test_login_overrides(self):
        EMU.ok("set_login", stage1="accept")
        c = self.client()
        c.send({"method": "global.login", "id": 1, "params": {"userName": "x", "password": ""}}, 1)
        answer = c.read_message()[1]
        self.assertIs(answer["result"], True)
        EMU.ok("set_login", stage1="default", stage2={"error": 0x1003000A})
        _, answer = self.client().login("admin", "admin123")
        self.assertEqual(answer["error"]["code"], 0x1003000A)

    def test_keep_alive_and_logout(self):
        c = self.logged_in()
        _, answer, _ = c.call("global.keepAlive", 7, {"timeout": 10})
        self.assertEqual(answer, {"id": 7, "result": True, "session": c.session,
                                  "params": {"timeout": 10}})
        _, answer, _ = c.call("global.logout", 8)
        self.assertIs(answer["result"], True)
        self.assertEqual(c.sock.recv(1), b"")
        # The session is gone with the logout.
        other = self.client()
        other.session = c.session
        self.assertEqual(other.call("magicBox.getDeviceType", 9)[1]["error"]["code"], 0x10000003)

    def test_requests_need_a_logged_in_session(self):
        c = self.client()
        c.session = 1234
        _, answer, _ = c.call("magicBox.getDeviceType", 3)
        self.assertEqual(answer["error"]["code"], 0x10000003)


class ProbeTest(EmulatorTest):
    def probe(self):
        c = self.client()
        probe = bytearray(32)
        probe[0], probe[24] = 0xA0, 5
        c.send_raw(bytes(probe))
        return c.read_exact(32)

    def test_probe_names_the_login_port(self):
        reply = self.probe()
        self.assertEqual(reply[0], 0xB0)
        self.assertNotEqual(reply[8], 0)
        self.assertEqual(reply[9], 10)
        self.assertEqual(reply[21] | reply[22] << 8, EMU.port(login=True))
        c = self.client(login_port=True)
        self.assertIs(c.login("admin", "admin123")[1]["result"], True)

    def test_probe_refused(self):
        EMU.ok("configure", profile={"probe": "refuse"})
        reply = self.probe()
        self.assertEqual(reply[0], 0xB0)
        self.assertNotEqual(reply[9], 10)


class MethodTest(EmulatorTest):
    def test_list_method_answers_from_the_profile(self):
        c = self.logged_in()
        _, answer, _ = c.call("alarm.listMethod", 3)
        self.assertEqual(answer["params"]["method"], ["alarm.listMethod", "alarm.factory.instance",
                                                      "alarm.destroy", "alarm.getInSlots",
                                                      "alarm.getOutSlots"])
        _, answer, _ = c.call("devVideoOutput.listMethod", 4)
        self.assertIs(answer["result"], False)

    def test_profile_answers_of_the_login_queries(self):
        c = self.logged_in()
        cases = [("magicBox.getDeviceClass", None, {"type": "IPC"}),
                 ("magicBox.getDeviceType", None, {"type": "IPC-T100"}),
                 ("alarm.getInSlots", None, {"inputs": 2}),
                 ("alarm.getOutSlots", None, {"outputs": 1}),
                 ("devVideoInput.factory.getCollect", None, {"channels": 1}),
                 ("magicBox.getProductDefinition", {"name": "RemoteDecodeChannels"},
                  {"definition": 0})]
        for i, (method, params, expected) in enumerate(cases, start=10):
            with self.subTest(method=method):
                heads, answer, _ = c.call(method, i, params)
                self.assertEqual(heads[0]["request_id"], i)
                self.assertEqual(answer["id"], i)
                self.assertIs(answer["result"], True)
                self.assertEqual(answer["params"], expected)
        first = c.call("alarm.factory.instance", 20)[1]["result"]
        self.assertNotEqual(first, c.call("alarm.factory.instance", 21)[1]["result"])

    def test_config_tables_get_and_set(self):
        c = self.logged_in()
        table = {"MachineName": "cam-7", "LocalNo": 3}
        self.assertIs(c.call("configManager.setConfig", 3,
                             {"name": "General", "table": table})[1]["result"], True)
        self.assertEqual(c.call("configManager.getConfig", 4, {"name": "General"})[1]["params"],
                         {"table": table})
        self.assertEqual(c.call("configManager.getConfig", 5,
                                {"name": "Encode", "channel": 0})[1]["params"]["table"]
                         ["MainFormat"][0]["Video"]["Width"], 1920)

    def test_config_member_names_restore_and_delete_file(self):
        c = self.logged_in()
        self.assertEqual(c.call("configManager.getMemberNames", 3, {"name": ""})[1]["params"],
                         {"names": ["General", "Network", "Encode", "AccessFilter", "SmartEncode"]})
        c.call("configManager.setConfig", 4, {"name": "General", "table": {"LocalNo": 1}})
        c.call("configManager.setConfig", 5, {"name": "Network", "table": {}})
        self.assertIs(c.call("configManager.restore", 6, {"names": ["General"]})[1]["result"], True)
        self.assertEqual(c.call("configManager.getConfig", 7, {"name": "General"})[1]["params"]
                         ["table"]["LocalNo"], 8)
        self.assertEqual(c.call("configManager.getConfig", 8, {"name": "Network"})[1]["params"]
                         ["table"], {})
        self.assertIs(c.call("configManager.restore", 9, {"names": ["Nope"]})[1]["result"], False)
        self.assertIs(c.call("configManager.deleteFile", 10)[1]["result"], True)
        self.assertEqual(c.call("configManager.getConfig", 11, {"name": "Network"})[1]["params"]
                         ["table"]["DefaultInterface"], "eth0")

    def test_clock_get_and_set(self):
        c = self.logged_in()
        self.assertEqual(c.call("global.getCurrentTime", 3)[1]["params"],
                         {"time": "2024-03-18 08:30:00"})
        self.assertIs(c.call("global.setCurrentTime", 4, {"time": "2019-3-7 8:5:0"})[1]["result"],
                      True)
        self.assertEqual(c.call("global.getCurrentTime", 5)[1]["params"]["time"],
                         "2019-03-07 08:05:00")
        for bad in ("2019-2-30 0:0:0", "2019-03-07", 20190307, None):
            self.assertIs(c.call("global.setCurrentTime", 6, {"time": bad})[1]["result"], False)
        self.assertEqual(c.call("global.getCurrentTime", 7)[1]["params"]["time"],
                         "2019-03-07 08:05:00")

    def test_unknown_method_and_bad_requests(self):
        c = self.logged_in()
        self.assertEqual(c.call("magicBox.explode", 3)[1]["error"]["code"], 0x10000002)
        body = b"not json"
        c.send_raw(header(c.session, 4, len(body), 0, len(body), 0) + body)
        heads, answer, _ = c.read_message()
        self.assertEqual((heads[0]["request_id"], answer["error"]["code"]), (4, 0x10000001))
        # A handler that trips over odd parameters answers an error and keeps the connection.
        self.assertIs(c.call("configManager.getConfig", 5, {"name": ["General"]})[1]["result"],
                      False)
        self.assertEqual(EMU.ok("wait", event="handler_error")["seen"], 1)
        self.assertIs(c.call("magicBox.getSerialNo", 6)[1]["result"], True)

    def test_data_connection_uses_the_session_of_the_login(self):
        c = self.logged_in()
        data = self.client()
        data.session = c.session
        heads, answer, _ = data.call("magicBox.getSerialNo", 3)
        self.assertEqual((heads[0]["session"], answer["session"]), (c.session, c.session))

    def test_answers_set_at_run_time(self):
        c = self.logged_in()
        EMU.ok("set_answer", method="door.open", params={"state": "Open"},
               binary=base64.b64encode(b"\x00\x01\x02").decode())
        _, answer, binary = c.call("door.open", 3)
        self.assertEqual(answer["params"], {"state": "Open"})
        self.assertEqual(binary, b"\x00\x01\x02")
        EMU.ok("set_answer", method="door.open", mode="error", code=0x12345)
        self.assertEqual(c.call("door.open", 4)[1]["error"]["code"], 0x12345)
        EMU.ok("set_answer", method="door.open", mode="raw", body={"id": 99, "odd": True})
        self.assertEqual(c.call("door.open", 5)[1], {"id": 99, "odd": True})
        # "none" leaves the request unanswered: the next answer on the line is the next request's.
        EMU.ok("set_answer", method="door.open", mode="none")
        c.send({"method": "door.open", "id": 6, "session": c.session}, 6)
        heads, answer, _ = c.call("magicBox.getSerialNo", 7)
        self.assertEqual((heads[0]["request_id"], answer["params"]["sn"]), (7, "EMU0000001"))

    def test_record_holds_headers_and_exact_bodies(self):
        c = self.logged_in()
        body = b'{ "id" : 5, "method" : "magicBox.getSerialNo", "session" : %d }\n' % c.session
        c.send_raw(header(c.session, 5, len(body), 0, len(body), 0) + body)
        c.read_message()
        rec = EMU.ok("record")
        last = rec["packets"][-1]
        self.assertEqual(base64.b64decode(last["body"]), body)
        self.assertEqual(last["header"]["request_id"], 5)
        self.assertEqual(last["header"]["session"], c.session)
        self.assertEqual([m["method"] for m in rec["messages"]],
                         ["global.login", "global.login", "magicBox.getSerialNo"])
        self.assertEqual(rec["messages"][-1]["text"], body.decode())

    def test_multi_packet_request_is_reassembled(self):
        c = self.logged_in()
        table = {"Text": "x" * 70000}
        c.send({"method": "configManager.setConfig", "id": 3, "session": c.session,
                "params": {"name": "Big", "table": table}}, 3, binary=b"bin")
        self.assertIs(c.read_message()[1]["result"], True)
        rec = EMU.ok("record")
        self.assertEqual([p["header"]["index"] for p in rec["packets"][-3:]], [0, 1, 2])
        self.assertEqual(base64.b64decode(rec["messages"][-1]["binary"]), b"bin")

    def test_second_device_is_its_own(self):
        c = self.client(device=1)
        self.assertIs(c.login("admin", "admin123")[1]["result"], True)
        self.assertEqual(c.call("magicBox.getSerialNo", 3)[1]["params"]["sn"], "EMU0000001-1")
        self.assertNotEqual(EMU.port(0), EMU.port(1))


class CuttingTest(EmulatorTest):
    def test_100000_byte_answer_is_cut_into_four_packets(self):
        c = self.logged_in()
        EMU.ok("set_answer", method="file.read", params={"n": 1})
        heads, _, _ = c.call("file.read", 3)
        json_len = heads[0]["json_total"]
        data = bytes(range(256)) * 400
        EMU.ok("set_answer", method="file.read", params={"n": 1},
               binary=base64.b64encode(data[:100000 - json_len]).decode())
        heads, answer, binary = c.call("file.read", 3)
        self.assertEqual([h["body_len"] for h in heads], [32768, 32768, 32768, 1696])
        self.assertEqual([h["index"] for h in heads], [0, 1, 2, 3])
        self.assertEqual({(h["json_total"], h["binary_total"], h["request_id"], h["session"])
                          for h in heads}, {(json_len, 100000 - json_len, 3, c.session)})
        self.assertEqual(binary, data[:100000 - json_len])

    def test_push_cut_where_the_test_says(self):
        c = self.logged_in()
        note = {"method": "client.notifyEvent", "params": {"SID": 7, "code": "Motion"}}
        reply = EMU.ok("push", json=note, binary=base64.b64encode(b"abc").decode(), cuts=[10, 20])
        self.assertEqual(len(reply["connections"]), 1)
        heads, msg, binary = c.read_message()
        self.assertEqual([h["body_len"] for h in heads[:2]], [10, 10])
        self.assertEqual([h["index"] for h in heads], [0, 1, 2])
        self.assertEqual({h["session"] for h in heads}, {c.session})
        self.assertEqual((msg, binary), (note, b"abc"))


class FaultTest(EmulatorTest):
    def test_mute_keeps_the_connection_and_answers_nothing(self):
        c = self.logged_in()
        EMU.ok("fault", kind="mute")
        c.send({"method": "magicBox.getSerialNo", "id": 3, "session": c.session}, 3)
        EMU.ok("wait", method="magicBox.getSerialNo")
        EMU.ok("clear_faults")
        heads, _, _ = c.call("magicBox.getDeviceType", 4)
        self.assertEqual(heads[0]["request_id"], 4)

    def test_close_sends_fin_and_reset_sends_rst(self):
        c = self.logged_in()
        EMU.ok("fault", kind="close")
        self.assertEqual(c.sock.recv(1), b"")
        c = self.logged_in()
        EMU.ok("fault", kind="reset")
        with self.assertRaises(ConnectionResetError):
            c.sock.recv(1)

    def test_close_on_a_method_instead_of_answering(self):
        c = self.logged_in()
        EMU.ok("fault", kind="close", on="magicBox.getSerialNo")
        self.assertEqual(c.call("magicBox.getDeviceType", 3)[1]["result"], True)
        c.send({"method": "magicBox.getSerialNo", "id": 4, "session": c.session}, 4)
        self.assertEqual(c.sock.recv(1), b"")
        ev = EMU.ok("wait", event="closed_by_device")
        self.assertEqual(ev["seen"], 1)

    def test_delay(self):
        c = self.logged_in()
        EMU.ok("fault", kind="delay", ms=300)
        start = time.monotonic()
        c.call("magicBox.getSerialNo", 3)
        self.assertGreaterEqual(time.monotonic() - start, 0.3)

    def test_split_answer_at_offsets(self):
        c = self.logged_in()
        EMU.ok("fault", kind="split", offsets=[5, 40], gap_ms=100)
        c.send({"method": "magicBox.getSerialNo", "id": 3, "session": c.session}, 3)
        first = c.sock.recv(65536)
        second = c.sock.recv(65536)
        self.assertEqual((len(first), len(second)), (5, 35))
        head = parse_header(first + second)
        rest = c.read_exact(32 + head["body_len"] - 40)
        self.assertEqual(json.loads((first + second + rest)[32:])["id"], 3)

    def answer_bytes(self, c, total_len):
        """The raw bytes of the next answer, read by the length the answer ought to have."""
        c.send({"method": "magicBox.getSerialNo", "id": 3, "session": c.session}, 3)
        return c.read_exact(total_len)

    def sizes(self, c):
        heads, _, _ = c.call("magicBox.getSerialNo", 3)
        return 32 + heads[0]["body_len"]

    def test_bad_headers(self):
        cases = [("corrupt_magic", {}, 4, b"TNIX"),
                 ("oversized_header", {"value": 0x10000}, 0, (0x10000).to_bytes(4, "little")),
                 ("oversized_body", {"value": 0x7FFFFFF0}, 16, (0x7FFFFFF0).to_bytes(4, "little"))]
        for kind, args, offset, expected in cases:
            with self.subTest(kind=kind):
                c = self.logged_in()
                size = self.sizes(c)
                EMU.ok("fault", kind=kind, **args)
                data = self.answer_bytes(c, size)
                self.assertEqual(data[offset:offset + 4], expected)
                self.assertEqual(json.loads(data[32:])["id"], 3)

    def test_packet_order_and_missing_index(self):
        cases = [("out_of_order", {"order": [0, 2, 1]}, [0, 2, 1]),
                 ("missing_index", {"index": 1}, [0, 2])]
        for kind, args, expected in cases:
            with self.subTest(kind=kind):
                c = self.logged_in()
                EMU.ok("set_answer", method="file.read", params={"pad": "y" * 100})
                EMU.ok("fault", kind=kind, on="file.read", cuts=[30, 60], **args)
                c.send({"method": "file.read", "id": 3, "session": c.session}, 3)
                indexes = [c.read_packet()[0]["index"] for _ in expected]
                self.assertEqual(indexes, expected)
                # Only the one answer was spoilt.
                heads, _, _ = c.call("file.read", 4)
                self.assertEqual(len(heads), 1)

    def test_garbage(self):
        c = self.logged_in()
        EMU.ok("fault", kind="garbage", hex="deadbeef00")
        self.assertEqual(c.read_exact(5), bytes.fromhex("deadbeef00"))
        EMU.ok("fault", kind="garbage", on="magicBox.getSerialNo", length=7)
        c.send({"method": "magicBox.getSerialNo", "id": 3, "session": c.session}, 3)
        c.read_exact(7)
        self.assertEqual(c.read_message()[1]["id"], 3)

    def test_bad_client_packet_is_recorded_and_dropped(self):
        c = self.client()
        c.send_raw(header(0, 1, 0x10000, 0, 0x10000, 0))
        self.assertEqual(c.sock.recv(1), b"")
        self.assertEqual(EMU.ok("wait", event="bad_packet")["seen"], 1)


class ProcessTest(unittest.TestCase):
    def test_fifty_devices_and_stop_when_the_parent_goes(self):
        emu = Emulator("--devices", "50")
        ports = {d["port"] for d in emu.info["devices"]} | {d["login_port"] for d in emu.info["devices"]}
        self.assertEqual(len(ports), 100)
        emu.close()  # closes its standard input and waits for the exit
        self.assertEqual(emu.proc.returncode, 0)
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.1", emu.info["control"]), 1.0)


if __name__ == "__main__":
    unittest.main()


class DeviceAdministrationTest(EmulatorTest):
    """Users, password change, reboot, camera states and the firmware transfer."""

    def answer(self, c, method, request_id, params=None, **kw):
        return c.call(method, request_id, params, **kw)[1]

    def test_password_change_checks_the_old_password(self):
        c = self.logged_in()
        users = self.answer(c, "userManager.getUserInfoAll", 10)["params"]["users"]
        self.assertEqual([u["Name"] for u in users], ["admin", "operator", "locked"])
        self.assertTrue(all("password" not in {k.lower() for k in u} for u in users))
        refused = self.answer(c, "userManager.modifyPassword", 11,
                              {"name": "operator", "pwd": "New-pass1", "pwdOld": "bad"})
        self.assertEqual(refused["error"]["code"], 0x10040010)
        done = self.answer(c, "userManager.modifyPassword", 12,
                           {"name": "operator", "pwd": "New-pass1", "pwdOld": "op-pass-7"})
        self.assertIs(done["result"], True)
        self.assertEqual(EMU.ok("state")["users"][1]["password"], "New-pass1")

    def test_reboot_and_camera_states(self):
        c = self.logged_in()
        self.assertIs(self.answer(c, "magicBox.reboot", 10)["result"], True)
        self.assertEqual(EMU.ok("state")["reboots"], 1)
        states = self.answer(c, "LogicDeviceManager.getCameraState", 11, {"uniqueChannels": [-1]})
        self.assertEqual(states["params"]["states"], [{"channel": 0, "connectionState": "Connected"}])

    def test_firmware_transfer_then_outcome(self):
        EMU.ok("configure", profile={"upgrade": {"outcome": "fail", "polls": 1}})
        c = self.logged_in()
        self.assertIs(self.answer(c, "upgrader.prepare", 10, {"size": 5})["result"], True)
        sent = self.answer(c, "upgrader.upload", 11, {"offset": 0, "length": 5}, binary=b"12345")
        self.assertIs(sent["result"], True)
        self.assertEqual(self.answer(c, "upgrader.getState", 12)["params"]["state"], "Upgrading")
        self.assertEqual(self.answer(c, "upgrader.getState", 13)["params"]["state"], "Failed")
        self.assertEqual(EMU.ok("state")["upgrade"]["received"], 5)


class TalkTest(EmulatorTest):
    """The talk peer: an invitation is answered, then rung and answered by notifications."""

    def test_invite_is_answered_then_rung_and_answered_with_the_media_end(self):
        EMU.ok("configure", profile={"talk": {"audio_port": 40100, "video_port": 40102,
                                              "media_addr": "127.0.0.1"}})
        c = self.logged_in()
        oid = c.call("VideoTalkPeer.factory.instance", 10, {"Channel": "1"})[1]["result"]

        def on_instance(method, request_id, params=None):
            c.send({"method": method, "id": request_id, "session": c.session, "object": oid,
                    "params": params}, request_id)

        on_instance("VideoTalkPeer.attachState", 11, {"object": oid, "proc": 11})
        self.assertIs(c.read_message()[1]["result"], True)
        on_instance("VideoTalkPeer.invite", 12, {"Number": "1", "Talkback": {"Type": "Talk"}})
        messages = [c.read_message()[1] for _ in range(3)]
        self.assertEqual(messages[0]["id"], 12)
        self.assertIs(messages[0]["result"], True)
        ringing, answer = messages[1], messages[2]
        self.assertEqual(ringing["method"], "client.notifyTalkState")
        self.assertEqual(ringing["callback"], 11)
        self.assertEqual(ringing["params"]["state"]["State"], "Ringing")
        self.assertNotIn("Talkback", ringing["params"]["state"])
        talkback = answer["params"]["state"]["Talkback"]
        self.assertEqual(answer["params"]["state"]["State"], "Answer")
        self.assertEqual(talkback["Audio"]["AudioPort"], 40100)
        self.assertEqual(talkback["Video"]["VideoPort"], 40102)
        self.assertEqual(talkback["MediaAddr"], "127.0.0.1")
        on_instance("VideoTalkPeer.hangup", 13)
        self.assertIs(c.read_message()[1]["result"], True)
        talks = EMU.ok("state")["talks"]
        self.assertEqual(talks[0]["channel"], "1")
        self.assertEqual(talks[0]["invites"][0]["Number"], "1")
        self.assertEqual(talks[0]["calls"], ["hangup"])
