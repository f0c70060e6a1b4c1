// SPDX-License-Identifier: MIT
#include "app/RunningMarker.h"

#include <windows.h>

// The same name stands in dist/windows/installer.nsi. In the session's own
// namespace, as the installation is the user's own.
RunningMarker::RunningMarker()
    : m_handle(::CreateMutexW(nullptr, FALSE, L"Caldrimo.Nimbrel.Running"))
{}

RunningMarker::~RunningMarker()
{
    if (m_handle)
        ::CloseHandle(m_handle);
}
