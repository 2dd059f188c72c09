#pragma once
// Scene files and prefabs (JSON with comments) and what is built from them.
//
// A scene file:
//   { "objects": [ OBJECT, ... ] }
// An OBJECT:
//   { "name": "Camera", "tag": "MainCamera", "active": true, "layer": 3,
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y, z] or s,
//     "components": [ { "type": "Camera", "orthographicSize": 5 }, ... ],
//     "children": [ OBJECT, ... ] }
// or a prefab instance:
//   { "prefab": "coin_holder", "name": "Coin{i}", "repeat": 12, "step": [0, 0.5, 0],
//     "position": [...], ..., "set": { "Orbit:AttachRocket.gotCorals": true,
//                                      "Pad:active": false } }
// An instance may also list "components" and "children" that are added to its
// root (relative paths inside them start at the instance root).
// "repeat" makes a pool: N instances, "{i}" in the name replaced by 0..N-1 ("{i:02}" by 00..), each
// moved by "step" from the previous. "set" overrides fields below the instance:
// the key is "relative/path:Type.field" or "relative/path:active|tag|position|
// rotation|scale|layer|name" ("" or "." is the instance root).
//
// Links are paths: "/Top/Child" from the top of the scene; a path without the
// leading "/" is relative to the root of the prefab (or scene) being built;
// "#Tag" is the first active object with that tag (for objects that move about
// the hierarchy, such as the player's tadpole). List
// fields of links take a list of paths or a pattern in which any part may hold "*"
// (any run of characters) or "?" (one character: "/Tadpole??").
// Every error names the file, the object path and the field.
//
// Limits, far beyond what the game's content needs, so that no file can
// exhaust the stack or the memory (each is a load error when passed):
// a file nests brackets at most kDeepestJson deep; objects nest at most
// kDeepestObject deep in the world, counted through prefab instances; a prefab
// includes prefabs at most kDeepestInclude deep, and never itself, however
// indirectly; and one build makes at most kMostObjects objects.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/JsonView.h"
#include "engine/core/Math.h"

namespace eng {

class Object;
class World;

inline constexpr size_t kDeepestJson = 100;
inline constexpr size_t kDeepestObject = 50;
inline constexpr size_t kDeepestInclude = 16;
inline constexpr size_t kMostObjects = 100000;

struct Blueprint {
    std::string name;     // prefab name, or the scene file's name
    std::string file;     // where it came from, for errors
    JsonDocument root;  // one OBJECT for a prefab, the scene for a scene
};

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's content folder: scenes by build number, prefabs by name.
class Content {
public:
    // Reads every prefab of assets/prefabs and every setting of assets/settings up
    // front; throws LoadError naming the file (and line) of a file that is not valid JSON.
    explicit Content(std::string assetsDir);
    const Blueprint* Prefab(const std::string& name) const;
    // A game setting: assets/settings/NAME.json, read up front like the prefabs.
    // None when there is no such file.
    std::optional<JsonView> Setting(const std::string& name) const;
    // The game's scenes in build order: the names of their files in assets/scenes
    // (without ".json"), build number 0 first. The game says them once, with its
    // types; until then there is no scene.
    static void SetBuildScenes(std::vector<std::string> names);
    // The scene file of a build number, if that scene exists.
    std::optional<std::string> SceneFile(int buildNumber) const;
    const Blueprint& Scene(int buildNumber) const;  // parsed once, then cached

private:
    std::string dir_;
    std::map<std::string, std::unique_ptr<Blueprint>> prefabs_;
    std::map<std::string, JsonDocument> settings_;
    mutable std::map<int, std::unique_ptr<Blueprint>> scenes_;
};

// Reads a JSON-with-comments file; throws LoadError "file:line:column: message".
JsonDocument ReadJsonFile(const std::string& path);

// Builds a whole scene into the world (the world has already cleared the old one).
void BuildScene(World& world, const Blueprint& scene);
// Builds one prefab as a new top-level object.
Object& BuildPrefab(World& world, const Blueprint& prefab, Vec3 position);

}  // namespace eng
