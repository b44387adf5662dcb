#pragma once
// The one way the host program and the print engine write a file: the bytes
// go to a temporary file in the target's directory, which is flushed, synced
// and renamed into place only when all of it was written. On any failure
// (disk full, file-size limit, permissions) the previous file stays as it
// was and the temporary file is removed. Where the file system has unnamed
// files (O_TMPFILE) the temporary gets its name only once it is complete,
// so not even SIGKILL leaves a part of it behind; a program that calls
// removeTemporaryOnSignals has a named temporary removed on SIGINT, SIGTERM
// and SIGHUP as well.
//
// A target that exists and is not a regular file (a device, a FIFO, a
// directory), or that the caller may not write (even where its directory
// would let a rename replace it), is refused before anything is written. A
// symbolic link is followed: the file it finally names must be a regular
// file or absent, and that file is replaced, so the link stays a link.
//
// No function throws; `error` gets a readable reason when they fail. One
// write at a time has its temporary removed on a signal.

#include <string>

namespace kavo::plugin2::standin {

// Where a write of `target` would land: the path that remains once every
// symbolic link on the last component is followed. False, with `error` set,
// when that path exists and is not a regular file, or the links cannot be
// read (a loop, too many hops).
bool resolveWriteTarget(const std::string& target, std::string& resolved, std::string& error);

// Checks `target` as `resolveWriteTarget` does, that the caller may write
// it when it exists, and that a temporary file can be made beside it,
// without writing the target.
bool checkWriteTarget(const std::string& target, std::string& error);

// Writes `content` to `target` as described above. A new file gets the rights
// a new file of the user gets; a replaced one keeps its rights, and its owner
// and group where the caller may give them.
bool writeFileSafely(const std::string& target, const std::string& content, std::string& error);

// Installs handlers of SIGINT, SIGTERM and SIGHUP (those not ignored) that
// remove the named temporary file of a write in progress and then end the
// process as the signal would. For a program's main, once.
void removeTemporaryOnSignals();

// True when both paths name one and the same existing file (after links).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace kavo::plugin2::standin
