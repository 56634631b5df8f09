#!/usr/bin/env python3
# hold_game_port.py -- runs a command while the game's port 23461 is held, as a person's hosted
# game holds it (TCP listening, UDP bound), inside a network namespace of the command's own.
#   hold_game_port.py COMMAND [ARGUMENT...]
# Exits with the command's status; 1 when the port could not be held or the command not started;
# 77 (the test's skip code) when no network namespace can be made here, with the reason printed.
#
# Design notes:
#  1. The hold is for the command alone. The namespace has its own ports and only a loopback
#     interface (brought up here, for the tests on 127.0.0.1), so a person who hosts a game on
#     this machine meanwhile gets 23461 as always, and a person's game already hosted leaves the
#     namespace's 23461 free for the hold.
#  2. The namespace is made by this process before the command starts, so the command and all it
#     starts are in it: as root a network namespace alone; else (or where root may not make one,
#     as in some containers) a user namespace with it, in which this user keeps its own ids.
#  3. In a fresh namespace nothing else holds the port: a hold that fails is an error, for the
#     command would then run without the hold it is meant to pass beside.
import ctypes
import fcntl
import os
import socket
import struct
import subprocess
import sys

GAME_PORT = 23461
SKIP = 77

CLONE_NEWUSER = 0x10000000
CLONE_NEWNET = 0x40000000
SIOCGIFFLAGS = 0x8913
SIOCSIFFLAGS = 0x8914
IFF_UP = 0x1


def write_file(path, text):
    with open(path, "w") as f:
        f.write(text)


def enter_namespace():
    """Puts this process in a network namespace of its own; None, or why none could be made."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        unshare = libc.unshare
    except (OSError, AttributeError) as e:
        return f"this system offers no unshare ({e})"
    unshare.argtypes = [ctypes.c_int]
    reasons = []
    if os.geteuid() == 0:
        if unshare(CLONE_NEWNET) == 0:
            return None
        reasons.append(f"a network namespace: {os.strerror(ctypes.get_errno())}")
    uid, gid = os.geteuid(), os.getegid()
    if unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0:
        reasons.append(f"a user and network namespace: {os.strerror(ctypes.get_errno())}")
        return "; ".join(reasons)
    try:
        # The same ids inside as outside, so that the command's files are this user's.
        write_file("/proc/self/uid_map", f"{uid} {uid} 1\n")
        write_file("/proc/self/setgroups", "deny\n")
        write_file("/proc/self/gid_map", f"{gid} {gid} 1\n")
    except OSError as e:
        return f"the user namespace's ids: {e.strerror}"
    return None


def bring_loopback_up():
    """Brings the namespace's "lo" up; None, or why it could not be."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        request = struct.pack("16sH", b"lo", 0)
        flags = struct.unpack("16sH", fcntl.ioctl(s, SIOCGIFFLAGS, request + bytes(24))[:18])[1]
        fcntl.ioctl(s, SIOCSIFFLAGS, struct.pack("16sH", b"lo", flags | IFF_UP) + bytes(24))
        return None
    except OSError as e:
        return e.strerror
    finally:
        s.close()


def hold(kind):
    """The socket that now holds the port; raises OSError when it cannot."""
    s = socket.socket(socket.AF_INET, kind)
    try:
        if kind == socket.SOCK_STREAM:
            # As a server does: a connection of an earlier holder in TIME_WAIT does not keep the
            # port from this one, and still no second listener can take it.
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        # UDP without SO_REUSEADDR: no other socket may bind the port beside this one.
        s.bind(("0.0.0.0", GAME_PORT))
        if kind == socket.SOCK_STREAM:
            s.listen(8)
        return s
    except OSError:
        s.close()
        raise


def main():
    if len(sys.argv) < 2:
        print("usage: hold_game_port.py COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    why = enter_namespace()
    if why:
        print(f"hold_game_port: skipped: no network namespace can be made here ({why})", file=sys.stderr)
        return SKIP
    why = bring_loopback_up()
    if why:
        print(f"hold_game_port: the namespace's loopback interface cannot be brought up: {why}", file=sys.stderr)
        return 1
    held = []
    try:
        for kind, name in ((socket.SOCK_STREAM, "TCP"), (socket.SOCK_DGRAM, "UDP")):
            try:
                held.append(hold(kind))
            except OSError as e:
                print(f"hold_game_port: {name} {GAME_PORT} cannot be held in the namespace: {e.strerror}",
                      file=sys.stderr)
                return 1
        try:
            return subprocess.call(sys.argv[1:])
        except OSError as e:
            print(f"hold_game_port: {sys.argv[1]}: {e.strerror}", file=sys.stderr)
            return 1
    finally:
        for s in held:
            s.close()


if __name__ == "__main__":
    sys.exit(main())
