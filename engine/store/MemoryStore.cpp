#include "engine/store/MemoryStore.h"

namespace eng {

const Store::Entry* MemoryStore::Find(const std::string& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// A key read with the other kind than it holds reads as that kind's default:
// each key is meant to be used with one kind only, so this is a harmless reading.
int32_t MemoryStore::GetInt(const std::string& key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && !entry->isText ? entry->intValue : 0;
}

std::string MemoryStore::GetText(const std::string& key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->isText ? entry->textValue : std::string();
}

bool MemoryStore::Has(const std::string& key) const { return Find(key) != nullptr; }

// A write replaces the key's value and kind: the last write wins.
void MemoryStore::SetInt(const std::string& key, int32_t value) {
    Entry& entry = Slot(key);
    entry.isText = false;
    entry.intValue = value;
    entry.textValue.clear();
}

void MemoryStore::SetText(const std::string& key, const std::string& value) {
    Entry& entry = Slot(key);
    entry.isText = true;
    entry.intValue = 0;
    entry.textValue = value;
}

// The entry under key, made on first use; rewriting a key copies no key text.
Store::Entry& MemoryStore::Slot(const std::string& key) {
    const auto [it, added] = entries_.try_emplace(key);
    if (added) it->second.key = key;
    return it->second;
}

std::vector<Store::Entry> MemoryStore::All() const {
    std::vector<Entry> all;
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) all.push_back(entry);
    return all;
}

}  // namespace eng
