// SPDX-License-Identifier: MIT
#pragma once

// Shows that Nimbrel runs, for as long as the object lives, where the
// platform's installer looks for it before it replaces or removes the
// program's files: on Windows the named mutex "Caldrimo.Nimbrel.Running",
// which the installer and the uninstaller open to ask the user to close
// Nimbrel first; elsewhere nothing, as the package manager replaces files in
// use. Failing to make the mark costs nothing but that question.
class RunningMarker
{
public:
    RunningMarker();
    ~RunningMarker();
    RunningMarker(const RunningMarker&) = delete;
    RunningMarker& operator=(const RunningMarker&) = delete;

private:
    void* m_handle = nullptr;
};
