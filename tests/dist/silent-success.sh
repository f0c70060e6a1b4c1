#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command and fails when it fails or prints anything: validators that
# report hints and warnings with a zero exit status.
#   silent-success.sh COMMAND [ARGS...]
output=$("$@" 2>&1)
status=$?
[ -z "$output" ] || printf '%s\n' "$output"
[ "$status" -eq 0 ] && [ -z "$output" ]
