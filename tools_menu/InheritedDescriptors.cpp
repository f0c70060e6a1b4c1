/*
 * Walks the process's own descriptor list and sets the close-on-exec flag on the numbered entries
 * above 2; does nothing on non-Unix builds.
 */
#include "tools_menu/InheritedDescriptors.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>

#include <cstdlib>
#include <memory>
#endif

void MarkInheritedDescriptorsCloseOnExec()
{
#ifdef Q_OS_UNIX
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("/proc/self/fd"), ::closedir);
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder.get())) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd <= 2)
            continue; // "." and "..", or a standard stream
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        // A negative result means the flags could not be read, so that descriptor is passed over.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
#endif
}
