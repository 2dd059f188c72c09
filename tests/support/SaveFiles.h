#pragma once
// Helpers for tests of save files: a temporary folder, raw bytes, a connection
// of the test's own to a save, and a sink for what a store reports.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// A connection of its own to a save file, as someone editing it by hand.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs SQL, failing the test on an error.
    void Exec(const std::string& sql);
    // Runs SQL and returns SQLite's result code.
    int Try(const std::string& sql);
    // Leaves a write-ahead log unmerged at close, as a crash would.
    void KeepLogOnClose();
    // The first column of the first row, as text.
    std::string One(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};

// Collects what a store reports instead of printing it.
struct Messages {
    std::vector<std::string> lines;
    eng::StoreReport Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

}  // namespace testing_support
