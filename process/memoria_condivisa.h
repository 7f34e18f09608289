// The shared memory through which the graphics library hands the window's pixels to the X server.
// Internal to the process layer.
//
// The library makes the window's segment inside set_gfx_mode and frees it only at its shutdown;
// it draws through shared memory whenever the server has the extension. This program defines
// its own shmget, shmat and XShmQueryExtension, which the library's calls reach in place of the
// system's (the program's definitions come first in the lookup and are exported, since the
// library calls them):
// - shmget makes each private segment readable and writable by this process's user alone (mode
//   0600, where the library asks for 0777), attaches it and marks it for removal at once, all
//   with every signal held back, and shmat then hands over that attachment: the system frees the
//   segment as soon as the last process holding it (this one or the X server) lets go, so no
//   ending of the process leaves it behind, but a SIGKILL between the two system calls;
// - XShmQueryExtension says yes only when the server attaches a segment of this process, made
//   as the window's will be, and reads back what this process wrote in it. A server in another
//   IPC namespace (a container, a sandbox that shares the X socket) cannot attach it, or attaches
//   another segment that happens to have the same number there; a server run by another user
//   may not attach it; the library then draws the same pixels through the connection.
#pragma once

// Finds the system's own shmget, shmat and XShmQueryExtension, which the program's versions call,
// before the window is made.
void prepara_memoria_condivisa();
