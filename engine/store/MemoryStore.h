#pragma once
// A progress store that lives only in memory: the store of tests, and the read
// cache that the SQLite store keeps in front of its file.
#include "engine/core/Store.h"

#include <map>

namespace eng {

class MemoryStore final : public Store {
public:
    int32_t GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetText(const std::string& key) const override;
    void SetText(const std::string& key, const std::string& value) override;
    bool Has(const std::string& key) const override;
    // Nothing to make durable.
    void Commit() override {}
    std::vector<Entry> All() const override;

    // The entry under key, or nullptr when the key is absent.
    const Entry* Find(const std::string& key) const;

private:
    Entry& Slot(const std::string& key);

    // std::less<> keeps key order byte-wise, so All() matches the file store.
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
