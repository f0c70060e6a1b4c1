# SPDX-License-Identifier: MIT
# Warnings and sanitizers, applied the same way to every target of ours.

if(NIMBREL_SANITIZE STREQUAL "address")
    set(NIMBREL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(NIMBREL_SANITIZE STREQUAL "thread")
    set(NIMBREL_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT NIMBREL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "NIMBREL_SANITIZE must be empty, 'address' or 'thread'")
endif()

function(nimbrel_apply_compiler_settings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion ${NIMBREL_SANITIZER_FLAGS})
    # The Windows headers' min and max macros would break std::min and
    # std::max; the rarely used parts are left out.
    if(WIN32)
        target_compile_definitions(${target} PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
    endif()
    if(NIMBREL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(NIMBREL_SANITIZER_FLAGS)
        target_link_options(${target} PRIVATE ${NIMBREL_SANITIZER_FLAGS})
    endif()
endfunction()
