# SPDX-License-Identifier: MIT
# Copies SOURCE to DESTINATION with CR LF line ends: the texts a Windows user
# opens, which older Notepad shows as one long line when they end in LF.
#   cmake -DSOURCE=<file> -DDESTINATION=<file> -P CrlfCopy.cmake
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${DESTINATION}" "${text}")
