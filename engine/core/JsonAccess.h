#pragma once
// The JSON library behind JsonView and JsonDocument, for the .cpp files that
// parse content and read its values (Content.cpp, Registry.cpp). No header
// includes this one.
#include <nlohmann/json.hpp>

#include "engine/core/JsonView.h"

namespace eng {

struct JsonDocument::Tree {
    nlohmann::json value;
};

struct JsonAccess {
    static JsonView View(const nlohmann::json& node) { return JsonView(&node); }
    static const nlohmann::json& Node(const JsonView& view) { return *static_cast<const nlohmann::json*>(view.node_); }
    static nlohmann::json& Tree(JsonDocument& document) { return document.tree_->value; }
    static const nlohmann::json& Tree(const JsonDocument& document) { return document.tree_->value; }
};

}  // namespace eng
