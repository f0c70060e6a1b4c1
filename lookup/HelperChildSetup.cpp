#include "lookup/HelperChildSetup.h"

#include "platform/CloseOnExec.h"

#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

void PrepareHelperChild()
{
#ifdef __linux__
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
#endif
    // Marked rather than closed, so the process launcher's own descriptor
    // that reports a failed exec still works until the exec.
    MarkCloseOnExecFrom(STDERR_FILENO + 1);
}
