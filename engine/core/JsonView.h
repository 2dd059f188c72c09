#pragma once
// The engine's own face of a parsed content file (a scene, a prefab, a
// setting), so that the headers that read content (the registry's codecs, the
// content folder) need not include the JSON library, which only the files
// that parse and walk the tree see (JsonAccess.h).
//
// A JsonView points into a JsonDocument and is valid as long as it is; it
// reads only. Content files keep their documents for the life of the game.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class JsonView {
public:
    bool IsNull() const;
    bool IsBool() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;
    bool Bool() const;         // the value of a true or false
    std::string Text() const;  // the value of a text
    size_t Size() const;       // the items of a list
    JsonView operator[](size_t i) const;  // item i of a list; throws past the end
    // The value under a key of an object; none when this is no object or has no such key.
    std::optional<JsonView> Member(const std::string& key) const;
    // What the value is, for an error message: "the text \"x\"", "the number 5", "a list", ...
    std::string Describe() const;

private:
    friend struct JsonAccess;
    explicit JsonView(const void* node) : node_(node) {}
    const void* node_;  // the library's value, seen only by JsonView.cpp and JsonAccess.h
};

// A whole parsed file; movable, owns its tree.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    JsonView View() const;

private:
    friend struct JsonAccess;
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

// A text as a JSON string, quoted and escaped: what a codec writes for a text.
std::string JsonText(const std::string& text);

}  // namespace eng
