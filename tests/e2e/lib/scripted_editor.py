#!/usr/bin/env python3
"""scripted_editor.py: the editor's side of the sync-tracker link, driven one
command a line on standard input, for the end-to-end tests. It listens on
127.0.0.1 only. Each command answers one line on standard output:

    listen PORT          listen (0: a free port)    -> "port N"
    accept               take the demo, greet it and read its track requests
                         (20 s at most; the requests end when none comes for
                         a second)                  -> "tracks COUNT"
    has NAME             whether the demo requested that track -> "yes" or "no"
    key NAME ROW VALUE TYPE | delete NAME ROW | row ROW | pause 0|1 | save
                         send that message (a track by its name) -> "sent"
    quit                 close the connection and the port -> "closed"
"""
import socket
import struct
import sys
import time

listener = None
client = None
# The demo's track names, in the order of its requests (their numbers).
names = []


def read_exactly(count):
    data = b""
    while len(data) < count:
        chunk = client.recv(count - len(data))
        if not chunk:
            raise EOFError("the demo closed the connection")
        data += chunk
    return data


def accept():
    """A demo that gave up waiting for the greeting (a loaded machine) tries
    again: the next connection is taken, for 20 s at most."""
    deadline = time.monotonic() + 20
    while True:
        try:
            return link(deadline)
        except (EOFError, ConnectionError):
            if time.monotonic() > deadline:
                raise


def link(deadline):
    global client
    if client:
        client.close()
    listener.settimeout(max(deadline - time.monotonic(), 0.1))
    client, _ = listener.accept()
    client.settimeout(10)
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    if read_exactly(19) != b"hello, synctracker!":
        raise ValueError("no greeting")
    client.sendall(b"hello, demo!")
    names.clear()
    client.settimeout(1)
    while True:
        try:
            head = read_exactly(5)
        except socket.timeout:
            break
        command, word = struct.unpack(">BI", head)
        if command == 2:
            names.append(read_exactly(word).decode())
        elif command != 3:  # the demo's row, of no interest here
            raise ValueError("expected a track request, got command %d" % command)
    client.settimeout(10)
    return "tracks %d" % len(names)


def message(words):
    if words[0] == "key":
        return struct.pack(">BIIfB", 0, names.index(words[1]), int(words[2]), float(words[3]), int(words[4]))
    if words[0] == "delete":
        return struct.pack(">BII", 1, names.index(words[1]), int(words[2]))
    if words[0] == "row":
        return struct.pack(">BI", 3, int(words[1]))
    if words[0] == "pause":
        return struct.pack(">BB", 4, int(words[1]))
    if words[0] == "save":
        return bytes([5])
    raise ValueError("unknown command " + words[0])


def main():
    global listener, client
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "listen":
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            listener.bind(("127.0.0.1", int(words[1])))
            listener.listen(1)
            answer = "port %d" % listener.getsockname()[1]
        elif words[0] == "accept":
            answer = accept()
        elif words[0] == "has":
            answer = "yes" if words[1] in names else "no"
        elif words[0] == "quit":
            client.close()
            listener.close()
            answer = "closed"
        else:
            client.sendall(message(words))
            answer = "sent"
        print(answer, flush=True)


if __name__ == "__main__":
    main()
