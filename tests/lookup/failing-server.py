#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A name server over UDP that fails on purpose, chosen by the query's name.

    failing-server.py LISTEN_ADDRESS

Listens on port 53 of LISTEN_ADDRESS. A query whose name's first label is
"servfail" is answered SERVFAIL, one whose first label is "refused" REFUSED,
and any other is never answered.
"""
import socket
import sys

RCODES = {b"servfail": 2, b"refused": 5}


def first_label(packet):
    """The first label of the packet's first question, lower-cased."""
    if len(packet) < 13:
        return b""
    length = packet[12]
    return packet[13:13 + length].lower()


def answer(packet, rcode):
    """packet turned into its answer: QR set, RD kept, RA set, the RCODE."""
    flags = bytes([0x80 | (packet[2] & 0x01), 0x80 | rcode])
    return packet[:2] + flags + packet[4:]


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((sys.argv[1], 53))
    while True:
        packet, client = server.recvfrom(65535)
        rcode = RCODES.get(first_label(packet))
        if rcode is not None and len(packet) >= 12:
            server.sendto(answer(packet, rcode), client)


if __name__ == "__main__":
    main()
