# SPDX-License-Identifier: MIT
# Read by cpack before it packages. Every time stamp in the package is the
# time of the last commit (or of the newest Debian changelog entry outside a
# git checkout), so packaging the same build twice gives the same bytes. A
# SOURCE_DATE_EPOCH set by the caller wins.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
execute_process(
    COMMAND git -C ${CPACK_NIMBREL_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    execute_process(
        COMMAND dpkg-parsechangelog -l ${CPACK_NIMBREL_DEBIAN_DIR}/changelog -S Timestamp
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
endif()
if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
else()
    message(WARNING "No SOURCE_DATE_EPOCH from git or dist/debian/changelog: "
                    "the package carries the time of packaging")
endif()
