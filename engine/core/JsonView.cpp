/*
 * Answers questions about parsed JSON by turning the view's untyped pointer back into a library
 * node. This keeps the library out of the header.
 */
#include "engine/core/JsonView.h"

#include "engine/core/JsonAccess.h"

namespace eng {

namespace {
const nlohmann::json& Node(const JsonView& v) { return JsonAccess::Node(v); }
}  // namespace

bool JsonView::IsNull() const { return Node(*this).is_null(); }
bool JsonView::IsBool() const { return Node(*this).is_boolean(); }
bool JsonView::IsString() const { return Node(*this).is_string(); }
bool JsonView::IsArray() const { return Node(*this).is_array(); }
bool JsonView::IsObject() const { return Node(*this).is_object(); }
// Throws the library's type error when the value is not a boolean, so check IsBool first; Text
// needs IsString in the same way.
bool JsonView::Bool() const { return Node(*this).get<bool>(); }
std::string JsonView::Text() const { return Node(*this).get<std::string>(); }
size_t JsonView::Size() const { return Node(*this).size(); }
JsonView JsonView::operator[](size_t i) const { return JsonAccess::View(Node(*this).at(i)); }

// A key that holds null still yields a view, so callers can tell it from a missing key.
std::optional<JsonView> JsonView::Member(const std::string& key) const {
    const nlohmann::json& node = Node(*this);
    if (!node.is_object()) return std::nullopt;
    auto it = node.find(key);
    if (it == node.end()) return std::nullopt;
    return JsonAccess::View(*it);
}

std::string JsonView::Describe() const {
    const nlohmann::json& j = Node(*this);
    if (j.is_string()) return "the text \"" + j.get<std::string>() + "\"";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number()) return "the number " + j.dump();
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

JsonDocument::JsonDocument() : tree_(std::make_unique<Tree>()) {}
// Defaulted here because destroying or moving the owner needs the complete Tree type. The tree
// stays at its heap address when a document moves, so existing views remain valid, but the
// moved-from document has no tree and must not be viewed.
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonView JsonDocument::View() const { return JsonAccess::View(tree_->value); }

std::string JsonText(const std::string& text) { return nlohmann::json(text).dump(); }

}  // namespace eng
