// The single-instance lock: a named lock that one running copy of the
// program holds, so that a second copy can see it and stop.
//
// The lock is an exclusive flock on a file "<folder>/<safe name>.lock" in
// $XDG_RUNTIME_DIR (the user's own runtime folder), or in /tmp with the user
// id added ("<safe name>.<uid>.lock") so that two users never share one. The
// safe name is the lock's name with every byte other than A-Z, a-z, 0-9, '.',
// '-' and '_' replaced by '_'. The kernel drops a flock when its holder ends,
// however it ends, so a crashed copy never leaves a stale lock. The file
// itself stays behind (empty); only the lock on it means anything.
//
// SYS_INSTANCE_LOCK fields, in order:
//   descriptor  the open lock file; -1 never (a handle always has one)
//   owned       true when this handle holds the lock, false when another
//               process (or another handle of this one) held it at creation
//
// Main thread only.
#pragma once

#include <string>

struct SYS_INSTANCE_LOCK;

// The lock file's path for a name; folder null means the default folder
// above, any other folder is used as it is.
std::string sys_instance_lock_path(const char* name, const char* folder);

// Opens (creating when needed) the lock file of name and tries to take the
// lock without waiting. Returns the handle, with *already_existed true when
// someone else holds the lock (the handle then does not own it), or null when
// the file cannot be made or opened (*already_existed false).
SYS_INSTANCE_LOCK* sys_instance_lock_create(const char* name, const char* folder, bool* already_existed);

// True when the handle holds the lock.
bool sys_instance_lock_owned(const SYS_INSTANCE_LOCK* lock);

// Drops the lock (when held) and closes the file; null does nothing.
void sys_instance_lock_release(SYS_INSTANCE_LOCK* lock);
