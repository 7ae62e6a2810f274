// A runtime folder for a process started without XDG_RUNTIME_DIR (a cron
// job, su, a container): Qt would make one of its own in /tmp and say so on
// standard error at every start. This makes the user's own, private folder
// for the program (or takes it again) and names it in the environment. It
// does nothing where the variable is set.
#pragma once

class FileSystem;

// TMPDIR (or /tmp) and hotelsim-runtime-UID, mode 0700, made where missing
// and kept for the next start, as Qt keeps its own. A folder of that name
// that is not this user's private folder (a link, another user's, one others
// may enter) is left alone, and then Qt finds its own as before.
void UsePrivateRuntimeFolder(FileSystem& files);
