"""What a device answers to each RPC method: one handler per method name, one module per service.

A handler gets the device and the request's JSON object and returns a Reply.
Handlers run only for methods that the device's profile lists; a test can replace
any answer at run time (Device.overrides), which wins over the handler.
A new service gets a module of its own here, imported below so that its handlers register."""

from .base import *  # noqa: F401,F403  (the registry and the error codes, as handlers.X)
from . import common, magicbox, channels, alarm, dev_comm, analog_alarm, config_manager, clock, access_control, event_manager, security, user_manager, maintenance, system, storage, net_app, media_caps, ptz, matrix, split, video_output, face_board, low_rate_wpan, cabin_led, speak, device_log, media_files, redundant_power, video_talk, file_manager, record_backup  # noqa: F401  (registers their handlers)
