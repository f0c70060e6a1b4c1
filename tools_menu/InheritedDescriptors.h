#pragma once

// Marks every open file descriptor above standard error close-on-exec, so
// that a program started afterwards gets standard input, output and error
// only, and nothing the program or whoever started it happened to leave
// inheritable (a socket, a lock file, a pipe). Reads the descriptor list
// from /proc/self/fd; where that cannot be read, nothing changes. A
// descriptor opened later by another thread without close-on-exec is not
// covered; Qt and glibc open theirs close-on-exec.
void MarkInheritedDescriptorsCloseOnExec();
