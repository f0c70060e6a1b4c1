// SPDX-License-Identifier: MIT
#include "SyncProbe.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <mutex>

namespace {

// Logs each fsync and fdatasync in one list under this mutex, then forwards the call. Mutex and
// list are built on first use, so a sync during static initialisation finds them ready.
std::mutex& probeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<SyncCall>& calls()
{
    static std::vector<SyncCall> list;
    return list;
}

void record(int fd)
{
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no terminator, so its result sets the length; on failure the path stays
    // empty.
    const ssize_t size = ::readlink(link.c_str(), target.data(), target.size() - 1);
    const std::lock_guard guard(probeMutex());
    calls().push_back(
        {std::this_thread::get_id(),
         size > 0 ? std::string(target.data(), static_cast<std::size_t>(size)) : std::string()});
}

using SyncFunction = int (*)(int);

SyncFunction real(const char* name)
{
    // RTLD_NEXT skips the definitions below; finding those instead would recurse without end.
    return reinterpret_cast<SyncFunction>(::dlsym(RTLD_NEXT, name));
}

} // namespace

std::vector<SyncCall> syncCalls()
{
    const std::lock_guard guard(probeMutex());
    return calls();
}

void resetSyncCalls()
{
    const std::lock_guard guard(probeMutex());
    calls().clear();
}

extern "C" int fdatasync(int fd)
{
    static const SyncFunction next = real("fdatasync");
    // Logged before the call, so a sync that fails is listed too.
    record(fd);
    return next(fd);
}

extern "C" int fsync(int fd)
{
    static const SyncFunction next = real("fsync");
    record(fd);
    return next(fd);
}
