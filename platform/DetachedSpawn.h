#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>

// Starts `program` (an absolute path; no shell, no $PATH search) with `arguments`, in a
// session of its own, with standard input from /dev/null and no descriptor of ours beyond
// 0 to 2, in our own environment with the changes `changes` holds: "NAME=value" sets a
// variable, a bare "NAME" removes it. The working folder is ours when `directory` is empty.
//
// The new process is our child, so whoever calls this must reap it (ChildWatch). One
// posix_spawn costs a fraction of a millisecond; a fork of the whole GUI process costs
// tens. Returns 0 and sets *pid, or returns the errno of the failed start.
//
// `passed`, when not -1, is the one descriptor of ours the program gets, as its fd 3 (the
// gate of a held start, ScopedStarts).
int SpawnDetached(const QString& program, const QStringList& arguments, const QString& directory,
                  const QStringList& changes, pid_t* pid, int passed = -1);
