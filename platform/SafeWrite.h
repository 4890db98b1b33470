#pragma once
// Saving a file so that a failure never harms the file already there, and so
// that a save cut short at any moment (a crash, a kill) leaves no file of its
// own behind: the bytes go to an unnamed file in the target's folder, which
// gets a name only once it is complete and on disk and at once replaces the
// target, both by a child process that finishes them whatever happens to the
// saving process.
//
// Three kinds of existing file are written in place instead (through the
// file itself, which keeps its mode, owner and every name): one whose folder
// takes no new file or no rename (a shared folder the user may not write,
// where the file is the user's), one with more than one name (hard links),
// which a replacement would part from its other names, and one whose owner
// or group the user may not give a new file (another user's file, writable
// by its group or by all), which a replacement would take from them. There
// the file is locked against another program's save of it and the whole
// content is made in memory; meanwhile the file's old content is copied into
// a file readable by this user alone (mode 0600) in "Quillon" (made 0700) in
// the user's cache folder ($XDG_CACHE_HOME, else ~/.cache) and put on disk.
// Then its space is reserved, before its first byte changes, so that a
// content that cannot have its space (a full disk, the size this process may
// write), or an old content that cannot be copied (a full disk there),
// leaves it as it was, with no copy left. The write itself runs in a child
// process that ends it whatever happens to the saving process: it gives the
// copy its name (where the file system has unnamed files the copy has none
// until then, so that a save killed before leaves nothing; elsewhere the
// child makes the copy), writes the file and puts it on disk, and then
// removes the copy. Stopped before the first byte changed, the copy is
// removed too. A failure during the write (an I/O error; a full disk where
// the file system cannot reserve space, or needs new space to overwrite, as
// copy-on-write file systems do; the child killed) can leave the file
// incomplete; the copy then stays and holds the old content. A file the user
// may write but not read is written without a copy.
//
// A write past the size this process may write is a failure (EFBIG) only
// where SIGXFSZ is ignored, as the program does from its start; otherwise
// that signal ends the process.
#include "platform/ByteSink.h"

#include <functional>
#include <string>

namespace quillon::platform {

// What a save did to its target, for the message of a failed save.
struct SaveOutcome {
    // Something other than a folder was at the target when the save began.
    bool existed = false;
    // The file is written in place (see above).
    bool inPlace = false;
    // An in-place write has begun to change the file: after a failure it
    // may be incomplete. Set before the file is touched.
    bool changed = false;
    // The process writing the file in place was stopped (killed) before it
    // told how the write went; `reason` is empty then.
    bool stopped = false;
    // After an in-place write that changed the file and did not end, the
    // copy of the file's old content that is kept (see above); empty when
    // there is none.
    std::string keptCopy;
    // The folder the copy of the old content could not be made in, which
    // refused the save (`reason` says why); empty otherwise.
    std::string copyFolder;
    // Why the save failed; empty after a success, after a stopped write, and
    // after a failure of `produce` that changed nothing (the producer tells
    // the user why).
    std::string reason;
};

// `produce` writes the whole content into the sink it is given and returns
// false when it could not. Replaced by rename, a failure leaves nothing new
// in the folder and the target as it was; written in place, the target is
// unchanged as long as `outcome.changed` is false, which it stays when
// `produce` fails or throws. A target that is
// write-protected (IsWriteProtected) is refused. The new file keeps the mode,
// owner and group of the file it replaces.
bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    SaveOutcome& outcome);
// The same, telling only the reason of a failure (a stopped write's in
// English).
bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    std::string& reason);

// True when something other than a folder exists at the path; false also
// when the question cannot be answered.
bool FileExists(const std::string& path);

// True when a file exists at the path (links followed) that may not be
// written: no write permission in its mode for anybody, or none for this
// process, or it lies on a read-only file system. The first holds for the
// superuser too, who may write any file.
bool IsWriteProtected(const std::string& path);

// The name a save gives its complete new file for the moment between naming
// it and moving it over the target: "." + the target's name + ".saving", in
// a folder whose names may be `nameMax` bytes long. Where that would be too
// long, the target's name is cut and a fingerprint of the whole name added
// ("." + its start + "~" + 16 hexadecimal digits + ".saving"). Both steps run
// in a child process that outlives the saving process, so the name is left
// only when that child itself is killed between them; the next save of the
// target then removes it. Where the file system has no unnamed files, the
// named temporary file is called the same way with ".saving." and six
// characters of its own at the end; the save holds a lock on it while it
// runs, and a later save of the target removes such files that nobody holds.
std::string PendingSaveName(const std::string& targetName, long nameMax = 255);

// Test hook: called with each step of a save as it is reached, so that a
// test can stop a process there. Steps: "write" and "sync" in the saving
// process, "name" and "replace" in the child that names and moves the file
// (in the saving process when no child can be made, and on file systems
// without unnamed files, which know "write", "sync" and "replace" only). A
// file written in place knows "content" (before the file is opened and its
// content made) in the saving process, and "copy" (the copy of the old
// content is about to be named, or made; not for an empty file or one that
// cannot be read), "overwrite" (just before its first byte changes) and
// "sync" in the child that writes it.
void SetSaveStepHook(std::function<void(const char* step)> hook);

// Test hook: the system calls of a save that put its file and its name on
// disk are made through it, so that a test can see them in their order and
// make one fail as a given file system does. It gets the call's name and the
// call itself, and returns what the call is to return (a failure: -1 with
// errno set). Names: "open-unnamed" (the unnamed file), "open-named" (the
// named temporary file), "write", "sync" (the file's data), "link" (naming
// the unnamed file), "rename" (over the target), "sync-folder"; written in
// place also "reserve" (the space of the new content, before the file
// changes), "open-copy", "reserve-copy", "copy", "sync-copy" and
// "name-copy" (the copy of the old content: made, unnamed where it can be,
// its space reserved, written, put on disk and named) and "truncate" (cutting
// the file to the content's length). "link" and "rename" of the unnamed file
// run in the child that names and moves it; the in-place "name-copy",
// "write", "truncate" and "sync" in the child that writes the file (with the
// other calls of the copy where it cannot be unnamed), the copy's other calls
// in a thread of the saving process while the content is made.
// Without a hook every call is made as it is.
using SaveCallHook = std::function<long(const char* call, const std::function<long()>& made)>;
void SetSaveCallHook(SaveCallHook hook);

}  // namespace quillon::platform
