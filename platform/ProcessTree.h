#pragma once

// Whether process `pid` is `ancestor` itself or was started by it, directly or through
// other processes, as /proc's parent links tell at this moment. A process whose starter
// has already ended has been handed to another parent and no longer counts.
bool IsProcessOrDescendant(long pid, long ancestor);

// The parent of a running process from /proc, or 0 when it is gone or unreadable.
long ParentProcess(long pid);
