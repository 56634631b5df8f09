#!/usr/bin/env python3
# hold_game_port.py -- runs a command while the game's port 23461 is held, as a person's hosted
# game holds it: TCP listening and UDP bound. A port that something else holds already (a game,
# another run of this check) stays held by that, so the command runs either way.
#   hold_game_port.py COMMAND [ARGUMENT...]
# Exits with the command's status (1 when it could not be started).
import socket
import subprocess
import sys

GAME_PORT = 23461


def hold(kind):
    """The socket that now holds the port, or None when something else holds it already."""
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
    except OSError as e:
        s.close()
        name = "TCP" if kind == socket.SOCK_STREAM else "UDP"
        print(f"hold_game_port: {name} {GAME_PORT} is held already ({e.strerror}): it stays so",
              file=sys.stderr)
        return None


def main():
    if len(sys.argv) < 2:
        print("usage: hold_game_port.py COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    held = [hold(socket.SOCK_STREAM), hold(socket.SOCK_DGRAM)]
    try:
        return subprocess.call(sys.argv[1:])
    except OSError as e:
        print(f"hold_game_port: {sys.argv[1]}: {e.strerror}", file=sys.stderr)
        return 1
    finally:
        for s in held:
            if s:
                s.close()


if __name__ == "__main__":
    sys.exit(main())
