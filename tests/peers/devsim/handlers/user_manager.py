""""userManager": accounts and their passwords."""

from .base import ERR_INVALID_PARAM, LOGIN_USER_NOT_EXIST, MESSAGES, Reply, handler, params_of


# Refusals of "userManager.modifyPassword".
USER_OLD_PASSWORD_WRONG = 0x10040010
USER_RESERVED = 0x10040011
USER_IN_USE = 0x10040012
MESSAGES.update({USER_OLD_PASSWORD_WRONG: "Old password not valid",
                 USER_RESERVED: "Reserved account", USER_IN_USE: "Account in use"})


@handler("userManager.getUserInfoAll")
def user_info_all(device, request):
    """The accounts without their passwords, as a device lists them."""
    users = []
    for i, u in enumerate(device.profile["users"]):
        users.append({"Id": i + 1, "Name": u["name"], "Group": u.get("group", "admin"),
                      "Memo": u.get("memo", ""), "Reserved": bool(u.get("reserved", False))})
    return Reply(params={"users": users})


@handler("userManager.modifyPassword")
def modify_password(device, request):
    p = params_of(request)
    name, new, old = p.get("name"), p.get("pwd"), p.get("pwdOld")
    if not all(isinstance(v, str) for v in (name, new, old)) or not new:
        return Reply.fail(ERR_INVALID_PARAM)
    account = device.user(name)
    if account is None:
        return Reply.fail(LOGIN_USER_NOT_EXIST)
    if account.get("in_use"):
        return Reply.fail(USER_IN_USE)
    if account.get("reserved_password"):
        return Reply.fail(USER_RESERVED)
    if account["password"] != old:
        return Reply.fail(USER_OLD_PASSWORD_WRONG)
    account["password"] = new
    return Reply()
