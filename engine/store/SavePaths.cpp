/*
 * Picks the default save path from the environment and moves a damaged save out of the way under a
 * free name. KeepAside gets that name from DamagedAsideName, which counts up until neither the
 * name nor any companion of it exists, then renames the main file and whichever companions are
 * there.
 */
#include "engine/store/SavePaths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace eng {
namespace {

// SQLite keeps these next to the main file; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    // Looks at a link itself, not its target, so a dangling link also counts as taken.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool NameTaken(const std::string& name) {
    if (Exists(name)) return true;
    // A rename replaces a file already at the target, so a leftover companion of an earlier save
    // would be lost if only the main name were checked.
    for (const char* companion : kCompanions)
        if (Exists(name + companion)) return true;
    return false;
}

}  // namespace

// The XDG rules ignore an empty or relative XDG_DATA_HOME.
std::string DefaultSavePathFrom(const char* xdgDataHome, const char* home) {
    // A relative value such as "data" falls through to HOME.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/mirefen/progress.db";
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/mirefen/progress.db";
    return "progress.db";
}

std::string DefaultSavePath() {
    return DefaultSavePathFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string DamagedAsideName(const std::string& path, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    // The first try has no number: with the base name and "-2" both taken, the result ends in
    // "-3".
    for (int counter = 2; NameTaken(name); ++counter) name = base + "-" + std::to_string(counter);
    return name;
}

std::string KeepAside(const std::string& path) {
    const std::string aside = DamagedAsideName(path, std::time(nullptr));
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error)
        throw std::runtime_error("cannot move the damaged save " + path + " aside to " + aside + ": " +
                                 error.message());
    for (const char* companion : kCompanions) {
        if (!Exists(path + companion)) continue;
        // The suffix stays the same, because SQLite finds a companion by the main file's name plus
        // its suffix.
        std::filesystem::rename(path + companion, aside + companion, error);
        if (error)
            throw std::runtime_error("cannot move " + path + companion + " aside to " + aside + companion +
                                     ": " + error.message());
    }
    return aside;
}

}  // namespace eng
