#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs Windows programs in place (Authenticode, with osslsigncode) when a
# code-signing certificate is given in the environment; the Windows package
# build calls it for its programs and for the installer.
#   NIMBREL_SIGN_PKCS12    the certificate and its private key (.pfx / .p12)
#   NIMBREL_SIGN_PASSWORD  the file's password (never on a command line)
# Without NIMBREL_SIGN_PKCS12 it says so and leaves the files as they are.
#   scripts/sign-windows.sh FILE...
set -euo pipefail
if [ -z "${NIMBREL_SIGN_PKCS12:-}" ]; then
    echo "sign-windows.sh: no certificate (NIMBREL_SIGN_PKCS12 is not set): not signing $*"
    exit 0
fi
for file in "$@"; do
    signed=$file.signed
    # The password reaches osslsigncode through a pipe, not its arguments.
    osslsigncode sign -pkcs12 "$NIMBREL_SIGN_PKCS12" \
        -readpass <(printf %s "${NIMBREL_SIGN_PASSWORD:-}") \
        -n Nimbrel -i https://caldrimo.example/nimbrel/ -h sha256 \
        -in "$file" -out "$signed" >/dev/null
    mv "$signed" "$file"
    echo "sign-windows.sh: signed $file"
done
