// SPDX-License-Identifier: MIT
#pragma once

// The address families and socket address types (AF_INET6, sockaddr_in6):
// Winsock's headers on Windows, the socket headers elsewhere.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif
