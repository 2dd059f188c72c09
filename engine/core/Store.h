#pragma once
// The saved progress store: integers and texts under string keys.
// An absent integer reads as 0 and an absent text as empty; nothing is ever deleted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// The two kinds of saved value. Each key is meant to be used with one kind only.
enum class ValueKind { kInt, kText };
// The kind the game uses a key with, or nothing for a key it does not know.
using KindOfKey = std::optional<ValueKind> (*)(std::string_view key);

class Store {
public:
    virtual ~Store() = default;
    virtual int32_t GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetText(const std::string& key) const = 0;
    virtual void SetText(const std::string& key, const std::string& value) = 0;
    virtual bool Has(const std::string& key) const = 0;
    // Makes every write since the last commit durable. The world calls it at the
    // end of every frame; a frame that wrote nothing costs nothing.
    virtual void Commit() = 0;

    struct Entry {
        std::string key;
        bool isText = false;
        int32_t intValue = 0;
        std::string textValue;
    };
    // Every key in key order, for the progress command.
    virtual std::vector<Entry> All() const = 0;

    // A short message for the player about the save itself (a damaged file kept
    // aside, progress that cannot be written), once; empty when there is none.
    // The world shows it on screen, because a player who starts the game from
    // the desktop never sees stderr.
    virtual std::string TakeNotice() { return {}; }
};

}  // namespace eng
