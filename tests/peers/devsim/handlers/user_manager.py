""""userManager": accounts, their groups and rights, their passwords and logged-in peers.

Passwords of account changes arrive in the form the device chose at login (digest.account_form);
an account added or changed that way is kept only as that form. The clear form of a password
change is still taken, as older clients send it."""

from .. import digest
from .base import ERR_INVALID_PARAM, LOGIN_USER_NOT_EXIST, MESSAGES, Reply, handler, params_of


# Refusals of account changes.
USER_OLD_PASSWORD_WRONG = 0x10040010
USER_RESERVED = 0x10040011
USER_IN_USE = 0x10040012
USER_EXISTS = 0x10040013
GROUP_NOT_EXIST = 0x10040014
AUTHORITY_UNKNOWN = 0x10040015
MESSAGES.update({USER_OLD_PASSWORD_WRONG: "Old password not valid",
                 USER_RESERVED: "Reserved account", USER_IN_USE: "Account in use",
                 USER_EXISTS: "Name already used", GROUP_NOT_EXIST: "Group not exist",
                 AUTHORITY_UNKNOWN: "Authority not exist"})


def group_named(device, name):
    for g in device.profile.get("groups", []):
        if g["name"] == name:
            return g
    return None


def rights_known(device, names):
    return isinstance(names, list) and all(n in device.profile.get("authorities", []) for n in names)


def user_json(device, index, u):
    return {"Id": index + 1, "Name": u["name"], "Group": u.get("group", "admin"),
            "Memo": u.get("memo", ""), "Reserved": bool(u.get("reserved", False)),
            "Sharable": bool(u.get("sharable", True)), "Level": u.get("level", 0),
            "Type": u.get("type", ""), "ModifiedTime": u.get("modified", "2024-01-01 00:00:00"),
            "AuthorityList": list(u.get("authorities", [])),
            "AuthorityDetail": dict(u.get("detail", {}))}


@handler("userManager.getUserInfoAll")
def user_info_all(device, request):
    """The accounts without their passwords, as a device lists them."""
    return Reply(params={"users": [user_json(device, i, u)
                                   for i, u in enumerate(device.profile["users"])]})


@handler("userManager.getUserInfo")
def user_info(device, request):
    name = params_of(request).get("name")
    for i, u in enumerate(device.profile["users"]):
        if u["name"] == name:
            return Reply(params={"user": user_json(device, i, u)})
    return Reply.fail(LOGIN_USER_NOT_EXIST)


@handler("userManager.getAuthorityList")
def authority_list(device, request):
    return Reply(params=list(device.profile.get("authorities", [])))


@handler("userManager.getGroupInfoAll")
def group_info_all(device, request):
    return Reply(params=[{"Id": i + 1, "Name": g["name"], "Memo": g.get("memo", ""),
                          "AuthorityList": list(g.get("authorities", []))}
                         for i, g in enumerate(device.profile.get("groups", []))])


@handler("userManager.getActiveUserInfoAll")
def active_users(device, request):
    users = []
    for c in sorted(device.connections, key=lambda c: c.id):
        if c.logged_in and not c.closed:
            account = device.user(c.user) or {}
            users.append({"Id": c.id, "Name": c.user, "Group": account.get("group", "admin"),
                          "GroupLevel": 1, "ClientType": "Remote", "ClientAddress": "127.0.0.1",
                          "LoginTime": device.profile["clock"]})
    return Reply(params={"users": users})


def group_from(device, obj, keep=None):
    """The group object of an add or modify as the device keeps it, or an error code."""
    if not isinstance(obj, dict) or not isinstance(obj.get("Name"), str) or not obj["Name"]:
        return ERR_INVALID_PARAM
    other = group_named(device, obj["Name"])
    if other is not None and other is not keep:
        return USER_EXISTS
    rights = obj.get("AuthorityList", [])
    if not rights_known(device, rights):
        return AUTHORITY_UNKNOWN
    return {"name": obj["Name"], "memo": obj.get("Memo", ""), "authorities": rights}


@handler("userManager.addGroup")
def add_group(device, request):
    group = group_from(device, params_of(request).get("group"))
    if isinstance(group, int):
        return Reply.fail(group)
    device.profile.setdefault("groups", []).append(group)
    return Reply()


@handler("userManager.modifyGroup")
def modify_group(device, request):
    p = params_of(request)
    current = group_named(device, p.get("name"))
    if current is None:
        return Reply.fail(GROUP_NOT_EXIST)
    group = group_from(device, p.get("group"), keep=current)
    if isinstance(group, int):
        return Reply.fail(group)
    for u in device.profile["users"]:
        if u.get("group") == current["name"]:
            u["group"] = group["name"]
    current.clear()
    current.update(group)
    return Reply()


@handler("userManager.deleteGroup")
def delete_group(device, request):
    group = group_named(device, params_of(request).get("name"))
    if group is None:
        return Reply.fail(GROUP_NOT_EXIST)
    if any(u.get("group") == group["name"] for u in device.profile["users"]):
        return Reply.fail(USER_IN_USE)
    device.profile["groups"].remove(group)
    return Reply()


def user_fields(device, obj):
    """The fields of a user object that the device keeps (not the password), or an error."""
    if not isinstance(obj, dict) or not isinstance(obj.get("Name"), str) or not obj["Name"]:
        return ERR_INVALID_PARAM
    if group_named(device, obj.get("Group")) is None:
        return GROUP_NOT_EXIST
    rights = obj.get("AuthorityList", [])
    if not rights_known(device, rights):
        return AUTHORITY_UNKNOWN
    return {"name": obj["Name"], "group": obj["Group"], "memo": obj.get("Memo", ""),
            "level": obj.get("Level", 0), "type": obj.get("Type", ""),
            "sharable": bool(obj.get("Sharable", False)), "reserved": bool(obj.get("Reserved", False)),
            "authorities": rights, "detail": obj.get("AuthorityDetail", {})}


@handler("userManager.addUser")
def add_user(device, request):
    obj = params_of(request).get("user")
    fields = user_fields(device, obj)
    if isinstance(fields, int):
        return Reply.fail(fields)
    if device.user(fields["name"]) is not None:
        return Reply.fail(USER_EXISTS)
    sent = obj.get("Password")
    if not isinstance(sent, str) or not digest.store_form(device.profile["authority"],
                                                          fields["name"], fields, sent):
        return Reply.fail(ERR_INVALID_PARAM)
    fields["password_form"] = "digest"
    device.profile["users"].append(fields)
    return Reply()


@handler("userManager.modifyUser")
def modify_user(device, request):
    p = params_of(request)
    account = device.user(p.get("name"))
    if account is None:
        return Reply.fail(LOGIN_USER_NOT_EXIST)
    obj = p.get("user")
    # A password never changes here; one that comes along is a client's mistake.
    if isinstance(obj, dict) and "Password" in obj:
        return Reply.fail(ERR_INVALID_PARAM)
    fields = user_fields(device, obj)
    if isinstance(fields, int):
        return Reply.fail(fields)
    other = device.user(fields["name"])
    if other is not None and other is not account:
        return Reply.fail(USER_EXISTS)
    account.update(fields)
    return Reply()


@handler("userManager.deleteUser")
def delete_user(device, request):
    account = device.user(params_of(request).get("name"))
    if account is None:
        return Reply.fail(LOGIN_USER_NOT_EXIST)
    if account.get("reserved"):
        return Reply.fail(USER_RESERVED)
    device.profile["users"].remove(account)
    return Reply()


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
    authority = device.profile["authority"]
    if old == digest.account_form(authority, name, account, device.profile["realm"]):
        if not digest.store_form(authority, name, account, new):
            return Reply.fail(ERR_INVALID_PARAM)
        account["password_form"] = "digest"
        return Reply()
    if "password" in account and account["password"] == old:
        account["password"] = new
        account["password_form"] = "clear"
        return Reply()
    return Reply.fail(USER_OLD_PASSWORD_WRONG)


def peer(device, request, action):
    p = params_of(request)
    conn_id = p.get("id")
    if not any(c.id == conn_id and c.logged_in for c in device.connections):
        return Reply.fail(ERR_INVALID_PARAM)
    entry = {"action": action, "id": conn_id}
    if action == "block":
        if not isinstance(p.get("seconds"), int):
            return Reply.fail(ERR_INVALID_PARAM)
        entry["seconds"] = p["seconds"]
    device.peer_actions.append(entry)
    return Reply()


@handler("userManager.kickOut")
def kick_out(device, request):
    return peer(device, request, "kick")


@handler("userManager.blockPeer")
def block_peer(device, request):
    return peer(device, request, "block")
