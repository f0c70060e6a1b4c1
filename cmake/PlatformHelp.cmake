# SPDX-License-Identifier: MIT
# Writes one platform's help document from the shared source: lines between
# "@@linux" and "@@end" are Linux's, lines between "@@windows" and "@@end"
# Windows', every other line is both platforms'. Lines end in CR LF.
#   cmake -DSOURCE=Help.txt.in -DOUTPUT=Help.txt -DPLATFORM=linux|windows -P PlatformHelp.cmake
if(PLATFORM STREQUAL "windows")
    set(other linux)
elseif(PLATFORM STREQUAL "linux")
    set(other windows)
else()
    message(FATAL_ERROR "PlatformHelp.cmake: PLATFORM must be linux or windows")
endif()
# file(READ) drops the CRs; they are put back when the document is written.
file(READ "${SOURCE}" text)
# A platform's part holds no '@', so a part can never run into the next one.
string(REGEX REPLACE "@@${other}\n[^@]*@@end\n" "" text "${text}")
string(REGEX REPLACE "@@${PLATFORM}\n([^@]*)@@end\n" "\\1" text "${text}")
if(text MATCHES "@")
    message(FATAL_ERROR "${SOURCE}: a platform part is not closed by @@end")
endif()
# With no '@' left, nothing in the text is replaced.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}" @ONLY NEWLINE_STYLE CRLF)
