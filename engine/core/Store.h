#pragma once
// The saved progress store: integers and texts under string keys.
// An absent integer reads as 0 and an absent text as empty; nothing is ever deleted.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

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
};

}  // namespace eng
