"""The handler registry, the answer record and the error codes every service shares."""

ERR_BAD_REQUEST = 0x10000001
ERR_METHOD_NOT_FOUND = 0x10000002
ERR_INVALID_SESSION = 0x10000003
ERR_INVALID_PARAM = 0x10000004

# Refusals of the second login stage and the challenge of the first.
LOGIN_CHALLENGE = 0x1003000F
LOGIN_USER_NOT_EXIST = 0x10030006
LOGIN_PASSWORD_WRONG = 0x10030007
LOGIN_LOCKED = 0x10030008
LOGIN_BLACKLISTED = 0x10030009

MESSAGES = {
    ERR_BAD_REQUEST: "Bad request",
    ERR_METHOD_NOT_FOUND: "Method not found",
    ERR_INVALID_SESSION: "Invalid session",
    ERR_INVALID_PARAM: "Invalid parameter",
    LOGIN_CHALLENGE: "Login challenge",
    LOGIN_USER_NOT_EXIST: "User not exist",
    LOGIN_PASSWORD_WRONG: "Password not valid",
    LOGIN_LOCKED: "Account locked",
    LOGIN_BLACKLISTED: "Account in blacklist",
}


class Reply:
    """One answer: "result", optional "params", optional "error", optional binary part."""

    __slots__ = ("result", "params", "error", "binary", "body", "close_after")

    def __init__(self, result=True, params=None, error=None, binary=b"", body=None, close_after=False):
        self.close_after = close_after  # the device closes the connection once this is sent
        self.result = result
        self.params = params
        self.error = error
        self.binary = binary
        self.body = body  # a complete JSON value sent as it is, when set

    @classmethod
    def fail(cls, code, params=None):
        return cls(result=False, params=params, error=code)

    def to_json(self, request_id, session):
        if self.body is not None:
            return self.body
        out = {"id": request_id, "result": self.result, "session": session}
        if self.params is not None:
            out["params"] = self.params
        if self.error is not None:
            out["error"] = {"code": self.error, "message": MESSAGES.get(self.error, "Error")}
        return out


HANDLERS = {}
SUFFIX_HANDLERS = {}


def session_valid(device, request):
    sid = request.get("session")
    return isinstance(sid, int) and sid in device.sessions


def handler(method):
    def register(fn):
        HANDLERS[method] = fn
        return fn
    return register


def suffix_handler(suffix):
    """For methods every service has: "<service>.listMethod" and the like."""
    def register(fn):
        SUFFIX_HANDLERS[suffix] = fn
        return fn
    return register


def find(method):
    fn = HANDLERS.get(method)
    if fn is not None:
        return fn
    service, _, rest = method.partition(".")
    return SUFFIX_HANDLERS.get(rest)


def params_of(request):
    p = request.get("params")
    return p if isinstance(p, dict) else {}
