#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A DNS proxy over UDP that holds back answers to PTR queries.

    delaying-proxy.py LISTEN_ADDRESS UPSTREAM_ADDRESS DELAY_SECONDS STATS_FILE

Listens on port 53 of LISTEN_ADDRESS and passes every query to port 53 of
UPSTREAM_ADDRESS; the answer to a PTR (reverse) query goes back DELAY_SECONDS
late, any other at once. STATS_FILE always holds "held N most M": the PTR
answers held right now, and the most held at once so far, which shows
whether a client's reverse lookups overlap.
"""
import os
import socket
import sys
import threading

PTR = 12


def query_type(packet):
    """The QTYPE of the packet's first question, or None."""
    at = 12
    while at < len(packet) and packet[at] != 0:
        at += 1 + packet[at]
    if at + 3 > len(packet):
        return None
    return int.from_bytes(packet[at + 1:at + 3], "big")


def main():
    listen, upstream, delay, stats_path = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((listen, 53))
    lock = threading.Lock()
    counts = {"held": 0, "most": 0}

    def write_stats():
        with open(stats_path + ".part", "w") as f:
            f.write("held %d most %d\n" % (counts["held"], counts["most"]))
        # Replaced whole, so a reader never sees half of it.
        os.replace(stats_path + ".part", stats_path)

    def hold(change):
        with lock:
            counts["held"] += change
            counts["most"] = max(counts["most"], counts["held"])
            write_stats()

    def serve(packet, client):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as out:
            out.settimeout(5)
            out.sendto(packet, (upstream, 53))
            try:
                answer, _ = out.recvfrom(65535)
            except socket.timeout:
                return
        if query_type(packet) == PTR:
            hold(+1)
            threading.Event().wait(delay)
            hold(-1)
        server.sendto(answer, client)

    with lock:
        write_stats()
    while True:
        packet, client = server.recvfrom(65535)
        threading.Thread(target=serve, args=(packet, client), daemon=True).start()


if __name__ == "__main__":
    main()
