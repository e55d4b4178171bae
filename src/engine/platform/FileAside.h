// Putting a damaged database file out of the way, with its journals, so a
// fresh one can take its place and the old one stays for a look later.
//
// Knows nothing of the database itself: the "-wal" and "-shm" files beside
// the main file are moved with it, since a journal left behind would be
// replayed into the new file.
#pragma once

#include <string>

namespace eng {

namespace FileAside {

// A name beside `path` that is not taken yet, for the file or its "-wal"
// journal: <path><tag><YYYYmmdd-HHMMSS>, with "-2", "-3", ... added when
// needed.
std::string FreeName(const std::string& path, const std::string& tag);

// Moves `path` and its journals to FreeName(path, ".corrupt-"); returns the
// new name of the main file, or "" with why. A journal that cannot be moved
// is removed; one that cannot be removed either is an error.
std::string MoveAside(const std::string& path, std::string& why);

}  // namespace FileAside

}  // namespace eng
