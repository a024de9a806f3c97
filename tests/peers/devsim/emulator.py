"""Starts the devices' listeners and the control listener on the loopback address."""

import asyncio

from . import profile as profiles
from .connection import Connection
from .control import Control
from .device import Device

HOST = "127.0.0.1"  # unless the command line names another loopback address


class Emulator:
    def __init__(self, base_profile, count, host=HOST):
        self.host = host
        self.devices = [Device(i, profiles.for_device(base_profile, i)) for i in range(count)]
        self.servers = []
        self.control_port = 0
        self.stopped = asyncio.Event()

    async def start(self, first_port=0, control_port=0):
        for dev in self.devices:
            port = first_port + 2 * dev.index if first_port else 0
            server = await asyncio.start_server(self._serve(dev, "main"), self.host, port)
            dev.port = server.sockets[0].getsockname()[1]
            self.servers.append(server)
            if dev.profile["probe"] != "off":
                lport = first_port + 2 * dev.index + 1 if first_port else 0
                lserver = await asyncio.start_server(self._serve(dev, "login"), self.host, lport)
                dev.login_port = lserver.sockets[0].getsockname()[1]
                self.servers.append(lserver)
        control = Control(self)
        # Control lines carry base64 attachments of answers: allow long lines.
        server = await asyncio.start_server(control.serve, self.host, control_port,
                                            limit=64 * 1024 * 1024)
        self.control_port = server.sockets[0].getsockname()[1]
        self.servers.append(server)

    def _serve(self, dev, role):
        async def handle(reader, writer):
            await Connection(dev, reader, writer, role).run()
        return handle

    def describe(self):
        return {"control": self.control_port,
                "devices": [{"index": d.index, "name": d.profile["name"],
                             "serial": d.profile["identity"]["serial"],
                             "port": d.port, "login_port": d.login_port}
                            for d in self.devices]}

    async def close(self):
        for server in self.servers:
            server.close()
        for dev in self.devices:
            for conn in list(dev.connections):
                await conn.shutdown()
