#pragma once
// Where saves live on disk, and how a damaged save is kept aside.
#include <ctime>
#include <string>

namespace eng {

// The save path when none is given: $XDG_DATA_HOME/mirefen/progress.db, else
// ~/.local/share/mirefen/progress.db, else progress.db in the current folder.
std::string DefaultSavePath();
// The same rule on given values (nullptr means unset), so it can be tested.
std::string DefaultSavePathFrom(const char* xdgDataHome, const char* home);

// The name a damaged save at path is kept under:
// "<path>.damaged-YYYYMMDD-HHMMSS" in local time, then "-2", "-3", … when that
// name or one of its companion files is already taken.
std::string DamagedAsideName(const std::string& path, std::time_t when);

// Renames the file at path, with its -wal, -shm and -journal companions, to
// DamagedAsideName(path, now) and returns that name. Nothing is deleted.
// Throws std::runtime_error when the rename fails.
std::string KeepAside(const std::string& path);

}  // namespace eng
