/*
 * Loads prefabs, settings and scenes from JSON files under the assets folder and turns them into
 * live objects in a World. Content reads the prefabs and settings when it is constructed, and a
 * scene the first time its number is asked for. BuildScene and BuildPrefab each use a fresh
 * Builder, which walks the JSON tree, creates objects and components, and goes into nested
 * prefabs. Work that field readers pass to Defer waits until the whole tree exists, because a path
 * may name an object built later. Problems in a file surface as a LoadError naming the file and
 * the place in it.
 */
#include "engine/core/Content.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "engine/core/FileText.h"
#include "engine/core/JsonAccess.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace eng {

// ------------------------------------------------------------------ files

namespace {

// "path:line:column" of a byte of the text.
std::string Where(const std::string& path, const std::string& text, size_t at) {
    // The offset may equal the text's size, which is how an error at the end of the file is
    // placed.
    at = std::min(at, text.size());
    size_t line = 1 + size_t(std::count(text.begin(), text.begin() + long(at), '\n'));
    // The search starts one byte before the offset, so a newline at the offset itself still
    // belongs to the line it ends. Offset 0 is handled apart because at - 1 would wrap round and
    // search the whole text.
    size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
    return path + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The first opening bracket nested deeper than kDeepestJson, if any. Strings
// and comments are skipped as the parser skips them.
std::optional<size_t> TooDeep(const std::string& text) {
    // Both kinds of bracket share one count. Whether they match each other is left to the parser,
    // which runs after this scan.
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the byte after it, so an escaped quote does not end the string. An
            // unclosed string runs to the end of the text, and the parser reports it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the newline, or at the end of the text, and the loop's own step moves past
            // it.
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
        } else if (c == '[' || c == '{') {
            // Counts before comparing: exactly kDeepestJson open brackets pass, and the next one
            // is returned.
            if (++depth > kDeepestJson) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // count round to a huge value.
            --depth;
        }
    }
    return std::nullopt;
}

// Builds the document as the library's own parser does, and keeps where and
// why it stopped instead of throwing: a number beyond a double (1e99999) is
// reported here too, with its place in the file.
struct PlacedParser : nlohmann::detail::json_sax_dom_parser<json> {
    // The false turns off the base class's throwing. sax_parse is a template on the handler's
    // type, so it calls the parse_error below, which hides the base's version.
    explicit PlacedParser(json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(size_t position, const std::string& token, const Exception& problem) {
        // The position is just past the byte that failed; a number that does
        // not fit is pointed at from its first digit.
        const size_t back = std::is_same_v<Exception, nlohmann::detail::out_of_range> ? token.size() : 1;
        // With position 12, a syntax error gives offset 11, while the seven-character number
        // 1e99999 gives offset 5. The min keeps the subtraction from going below zero.
        at = position - std::min(position, back);
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
        std::string what = problem.what();
        if (size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        // A number that does not fit has a message without this prefix, so only its bracketed tag
        // is removed.
        if (what.starts_with("parse error"))
            if (size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
        reason = what;
        // False stops the parse and becomes the result of sax_parse, which ReadJsonFile tests.
        return false;
    }
    size_t at = 0;
    std::string reason;
};

}  // namespace

// The steps are ordered: the depth scan comes before the parse, so text nested too deep never
// reaches the parser. The parser writes directly into the document's tree; on failure the throw
// discards the half-built document.
JsonDocument ReadJsonFile(const std::string& path) {
    std::string text;
    if (!ReadFileText(path, text)) throw LoadError(path + ": cannot be read");
    if (auto deep = TooDeep(text))
        throw LoadError(Where(path, text, *deep) + ": nested deeper than " + std::to_string(kDeepestJson) + " levels");
    JsonDocument document;
    PlacedParser parser(JsonAccess::Tree(document));
    // The two flags ask for the whole text to be used up, so anything after the first value is an
    // error, and for comments to be skipped.
    if (!json::sax_parse(text, &parser, json::input_format_t::json, true, true))
        throw LoadError(Where(path, text, parser.at) + ": " + parser.reason);
    return document;
}

namespace {

// The .json files of a folder in name order; none when the folder is absent.
std::vector<fs::path> JsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory iterator gives entries in no fixed order. Sorting makes the load order, and so
    // which of several bad files is reported first, the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// A prefab or setting is known by its file name without the extension: prefabs/Frog.json becomes
// "Frog". One bad file throws out of the constructor, so a Content that exists has read all of
// these files.
Content::Content(std::string assetsDir) : dir_(std::move(assetsDir)) {
    for (auto& file : JsonFilesIn(fs::path(dir_) / "prefabs")) {
        auto bp = std::make_unique<Blueprint>();
        bp->name = file.stem().string();
        bp->file = file.string();
        bp->root = ReadJsonFile(bp->file);
        if (!bp->root.View().IsObject()) throw LoadError(bp->file + ": a prefab is one object { ... }");
        // std::move is only a cast here, so the name is still readable as the key; the pointer
        // changes hands in the assignment afterwards. Blueprints live on the heap, so their
        // addresses hold while the map grows, and Including relies on that address as the prefab's
        // identity.
        prefabs_[bp->name] = std::move(bp);
    }
    for (auto& file : JsonFilesIn(fs::path(dir_) / "settings")) settings_[file.stem().string()] = ReadJsonFile(file.string());
}

// A missing setting is no error here; the caller gets an empty optional and decides.
std::optional<JsonView> Content::Setting(const std::string& name) const {
    auto it = settings_.find(name);
    if (it == settings_.end()) return std::nullopt;
    return it->second.View();
}

const Blueprint* Content::Prefab(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

namespace {
// One list for the whole process, shared by all Content objects and created on first use, so
// static initialisation order does not matter. It is empty until SetBuildScenes is called, and
// then no build number has a scene.
std::vector<std::string>& BuildScenes() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

// Scene looks in its cache by number before it looks at this list, so set the list before the
// first Scene call.
void Content::SetBuildScenes(std::vector<std::string> names) { BuildScenes() = std::move(names); }

// The build number is an index into the list: with names Menu and Pond, number 1 gives
// scenes/Pond.json. Negative numbers are refused before the cast to size_t. An absent file gives
// the same empty result as a number out of range.
std::optional<std::string> Content::SceneFile(int buildNumber) const {
    const std::vector<std::string>& names = BuildScenes();
    if (buildNumber < 0 || size_t(buildNumber) >= names.size()) return std::nullopt;
    fs::path p = fs::path(dir_) / "scenes" / (names[size_t(buildNumber)] + ".json");
    if (!fs::exists(p)) return std::nullopt;
    return p.string();
}

// Reads a scene once and keeps it by number. It is stored only after its "objects" list has been
// checked, so a failed load leaves nothing in the cache and the next call reads the file again.
const Blueprint& Content::Scene(int buildNumber) const {
    auto it = scenes_.find(buildNumber);
    if (it != scenes_.end()) return *it->second;
    auto file = SceneFile(buildNumber);
    if (!file) throw LoadError("no scene with build number " + std::to_string(buildNumber));
    auto bp = std::make_unique<Blueprint>();
    bp->file = *file;
    bp->name = fs::path(*file).stem().string();
    bp->root = ReadJsonFile(*file);
    const std::optional<JsonView> objects = bp->root.View().Member("objects");
    if (!objects || !objects->IsArray())
        throw LoadError(*file + ": a scene is { \"objects\": [ ... ] }");
    // Taken before the pointer is moved into the map. The blueprint itself does not move, so the
    // reference stays good.
    const Blueprint& ref = *bp;
    scenes_[buildNumber] = std::move(bp);
    return ref;
}

// ------------------------------------------------------------------ building

namespace {

// "*" matches any run of characters, "?" exactly one.
bool Glob(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        // Tries each length for the star, the empty run included, hence the <=. For "Tad*7"
        // against "Tadpole07" the star ends up covering "pole0". Each further star multiplies the
        // attempts, so patterns should stay short.
        for (size_t i = 0; i <= text.size(); ++i)
            if (Glob(pattern.substr(1), text.substr(i))) return true;
        return false;
    }
    if (text.empty() || (pattern[0] != '?' && pattern[0] != text[0])) return false;
    return Glob(pattern.substr(1), text.substr(1));
}

// Holds the state of one build: the object count, the chain of open prefabs, the deferred work,
// and the root and field being read at the moment. Defer copies those last two, so they must be
// set before a field reader runs.
class Builder final : public LoadContext {
public:
    explicit Builder(World& world) : world_(world) {}

    // One OBJECT of a file; `root` is the instance root that relative paths start from.
    // `startsRoot`: this object is a prefab's root, so relative paths below it start here.
    Object& Build(const json& node, const std::string& file, Object* parent, Object* root, const std::string& index,
                  bool startsRoot) {
        if (!node.is_object()) throw LoadError(file + ": " + Where(parent) + ": an object must be { ... }");
        // An instance makes no object for its own node. BuildInstance calls back into Build with
        // the prefab's root node, so the checks and the count below see each object once.
        if (node.contains("prefab")) return BuildInstance(node, file, parent, root, index);

        std::string name = "Object";
        if (node.contains("name")) name = Text(node["name"], file, Where(parent), "name");
        Replace(name, index);
        // Depth counts the ancestors the new object would have, 0 at the top, so a chain of
        // exactly kDeepestObject objects is still allowed. The test comes before anything is
        // created.
        if (Depth(parent) >= kDeepestObject)
            throw LoadError(file + ": " + Where(parent) + ": objects nested deeper than " +
                            std::to_string(kDeepestObject) + " levels");
        // Counts across the entire build, each copy of a repeated prefab included, so nested
        // repeats cannot multiply without limit.
        if (++built_ > kMostObjects)
            throw LoadError(file + ": " + Where(parent) + ": more than " + std::to_string(kMostObjects) +
                            " objects in one build");
        Object& obj = world_.CreateObject(name, parent);
        Object* myRoot = startsRoot ? &obj : root;
        // nlohmann::json keeps an object's keys sorted, so properties are applied in key order,
        // whatever order the file lists them in.
        for (auto& [key, value] : node.items()) {
            if (key == "name" || key == "components" || key == "children") continue;
            ApplyProperty(obj, key, value, file);
        }
        if (node.contains("components")) {
            const json& comps = node["components"];
            if (!comps.is_array()) throw LoadError(file + ": " + obj.Path() + ": \"components\" must be a list");
            for (auto& c : comps) BuildComponent(obj, c, file, myRoot);
        }
        if (node.contains("children")) {
            const json& kids = node["children"];
            if (!kids.is_array()) throw LoadError(file + ": " + obj.Path() + ": \"children\" must be a list");
            // Children inherit the index, so "{i}" in a child's name gets the number of the pool
            // copy it belongs to.
            for (auto& k : kids) Build(k, file, &obj, myRoot, index, false);
        }
        return obj;
    }

    // Runs once, after the whole tree is built. A resolver that called Defer would grow the vector
    // under this loop and invalidate its iterators.
    void ResolveAll() {
        // Resolvers may not add more; run them in the order they were met.
        for (auto& d : deferred_) {
            // Reading later components has changed currentRoot_ since, so each resolver gets back
            // the root that was current when it was deferred.
            currentRoot_ = d.root;
            try {
                d.resolve();
            } catch (const FieldError& e) {
                throw LoadError(d.where.Text() + ": " + e.what());
            }
        }
        deferred_.clear();
    }

    // ---- LoadContext
    void Defer(std::function<void()> resolve) override { deferred_.push_back({std::move(resolve), currentRoot_, where_}); }
    // "#" looks up a tag and "/" starts at the top of the world. Other paths start at the current
    // root, so "Body/Eye" inside a prefab finds that instance's own eye. Objects written directly
    // in a scene have no root, and their paths are looked up in the world.
    Object* ResolveObject(const std::string& path) override {
        if (!path.empty() && path[0] == '#') return world_.FindWithTag(path.substr(1));
        if (!path.empty() && path[0] == '/') return world_.FindPath(path);
        if (currentRoot_ == nullptr) return world_.FindPath(path);
        return path.empty() || path == "." ? currentRoot_ : currentRoot_->Find(path);
    }
    // Any part of the path may hold "*"; matches come in scene order, depth first.
    std::vector<Object*> ResolvePattern(const std::string& pattern) override {
        std::vector<std::string> parts;
        std::string_view rest = pattern;
        // Noted before the split, because the empty part in front of a leading slash is dropped:
        // "/Pond//Frog*" becomes "Pond" and "Frog*".
        bool absolute = !rest.empty() && rest[0] == '/';
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            if (!part.empty() && part != ".") parts.emplace_back(part);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        std::vector<Object*> level;
        if (absolute || currentRoot_ == nullptr) {
            // A lone "/" has no part to match, and the code below needs a first one.
            if (parts.empty()) return {};
            for (auto& o : world_.objects())
                if (o->parent() == nullptr && Glob(parts[0], o->name)) level.push_back(o.get());
            // The first part has been used on the objects without a parent; the loop below takes
            // the rest.
            parts.erase(parts.begin());
        } else {
            level.push_back(currentRoot_);
        }
        // Each part goes down exactly one level, so a star never crosses a slash. With no parts
        // left, a relative pattern gives the root itself.
        for (auto& part : parts) {
            std::vector<Object*> next;
            for (Object* o : level)
                for (Object* c : o->children())
                    if (Glob(part, c->name)) next.push_back(c);
            level.swap(next);
        }
        return level;
    }
    const Blueprint* FindPrefab(const std::string& name) override { return world_.content().Prefab(name); }
    bool KnownTag(const std::string& tag) const override { return Registry::Instance().KnownTag(tag); }

private:
    // The field being read. Its text (file, object path, field) is made only for an
    // error message: a scene sets thousands of fields and almost never fails.
    struct FieldSite {
        // The file and component are held by pointer, so both must outlive the deferred work. The
        // file strings belong to the blueprints, not to the Builder.
        const std::string* file = nullptr;
        const Component* comp = nullptr;
        std::string field;
        std::string Text() const {
            return *file + ": " + comp->object().Path() + ": " + comp->type().name + "." + field;
        }
    };
    struct Deferred {
        std::function<void()> resolve;
        Object* root;
        FieldSite where;
    };

    // "{i}" is the pool index; "{i:02}" the same with at least two digits (Tadpole07).
    static void Replace(std::string& s, const std::string& index) {
        // Without an index, as outside a pool, the number is 0, so "Fly{i:02}" becomes "Fly00".
        // The replacement is only digits, so it cannot bring back a marker and the loops end.
        std::string plain = index.empty() ? "0" : index;
        for (size_t at = s.find("{i}"); at != std::string::npos; at = s.find("{i}")) s.replace(at, 3, plain);
        std::string padded = plain.size() < 2 ? "0" + plain : plain;
        for (size_t at = s.find("{i:02}"); at != std::string::npos; at = s.find("{i:02}")) s.replace(at, 6, padded);
    }
    // Errors name the parent because the object at fault does not exist yet.
    static std::string Where(Object* parent) { return parent != nullptr ? parent->Path() : "/"; }
    static size_t Depth(const Object* parent) {
        size_t depth = 0;
        for (; parent != nullptr; parent = parent->parent()) ++depth;
        return depth;
    }

    // The prefabs being built, outermost first, while one is built inside another.
    class Including {
    public:
        Including(Builder& builder, const Blueprint& prefab, const std::string& file, const std::string& at)
            : chain_(builder.including_) {
            // Compares blueprint addresses. If Pond holds Frog and Frog holds Pond, the message
            // ends in (Pond > Frog > Pond).
            const bool again = std::find(chain_.begin(), chain_.end(), &prefab) != chain_.end();
            if (again || chain_.size() >= kDeepestInclude) {
                std::string names;
                for (const Blueprint* outer : chain_) names += outer->name + " > ";
                names += prefab.name;
                // Thrown before the push: a constructor that throws gets no destructor call, so
                // the chain stays balanced.
                throw LoadError(file + ": " + at + ": prefab \"" + prefab.name + "\" " +
                                (again ? "includes itself" : "includes prefabs deeper than " + std::to_string(kDeepestInclude) + " levels") +
                                " (" + names + ")");
            }
            chain_.push_back(&prefab);
        }
        ~Including() { chain_.pop_back(); }
        // A copy would pop the chain a second time.
        Including(const Including&) = delete;
        Including& operator=(const Including&) = delete;

    private:
        std::vector<const Blueprint*>& chain_;
    };
    static std::string Text(const json& value, const std::string& file, const std::string& at, const char* key) {
        if (!value.is_string())
            throw LoadError(file + ": " + at + ": " + key + ": expected a text, got " + JsonAccess::View(value).Describe());
        return value.get<std::string>();
    }

    // For each copy it builds the prefab, then applies the instance's own properties, the step,
    // the added components and children, and last the overrides, which can therefore reach what
    // was just added. Returns the first copy; repeat is at least 1, so there is one.
    Object& BuildInstance(const json& node, const std::string& file, Object* parent, Object* root,
                          const std::string& index) {
        std::string prefabName = node["prefab"].is_string() ? node["prefab"].get<std::string>() : "";
        const Blueprint* bp = world_.content().Prefab(prefabName);
        if (bp == nullptr)
            throw LoadError(file + ": " + Where(parent) + ": no prefab \"" + node["prefab"].dump() + "\"");
        int repeat = 1;
        if (node.contains("repeat")) {
            // A pool is built whole at load; a few thousand is far beyond any scene's need.
            const json& count = node["repeat"];
            // The range is checked in 64 bits before the value is narrowed to int. A value such as
            // 2.0 is refused because it is not stored as an integer.
            if (!count.is_number_integer() || count.get<int64_t>() < 1 || count.get<int64_t>() > 10000)
                throw LoadError(file + ": " + Where(parent) + ": \"repeat\" must be a whole number from 1 to 10000");
            repeat = count.get<int>();
        }
        for (const char* list : {"components", "children"})
            if (node.contains(list) && !node[list].is_array())
                throw LoadError(file + ": " + Where(parent) + ": prefab \"" + prefabName + "\": \"" + list +
                                "\" must be a list");
        Vec3 step{};
        if (node.contains("step")) ReadVec3(node["step"], step, file, [&] { return Where(parent); }, "step");
        // Stays on the chain until this function returns, so the children the instance adds are
        // also built with this prefab counted as open.
        Including include(*this, *bp, file, Where(parent));
        Object* first = nullptr;
        for (int i = 0; i < repeat; ++i) {
            // With "repeat", even a repeat of 1, numbering starts afresh at 0. Without it the
            // surrounding copy's index passes through to the nested prefab.
            std::string myIndex = node.contains("repeat") ? std::to_string(i) : index;
            // Uses the prefab's own file name, so errors inside it point there. The null root is
            // replaced by the new object, since the last argument starts a root.
            Object& obj = Build(JsonAccess::Tree(bp->root), bp->file, parent, nullptr, myIndex, true);
            if (first == nullptr) first = &obj;
            for (auto& [key, value] : node.items()) {
                if (key == "prefab" || key == "repeat" || key == "step" || key == "set" || key == "components" ||
                    key == "children")
                    continue;
                if (key == "name") {
                    std::string n = Text(value, file, obj.Path(), "name");
                    Replace(n, myIndex);
                    obj.name = n;
                    continue;
                }
                ApplyProperty(obj, key, value, file);
            }
            // Added after the properties, so the instance's position is where the row starts. With
            // a step of 1.5 on x, copy 3 stands 4.5 further along and copy 0 does not move.
            Vec3 p = obj.localPosition();
            obj.SetLocalPosition(Vec3{p.x + step.x * float(i), p.y + step.y * float(i), p.z + step.z * float(i)});
            // An instance may add components and children to its root.
            if (node.contains("components"))
                for (auto& c : node["components"]) BuildComponent(obj, c, file, &obj);
            if (node.contains("children"))
                for (auto& k : node["children"]) Build(k, file, &obj, &obj, myIndex, false);
            // Passes the root outside the instance: overrides are written in the outer file, so
            // relative paths in their values start there, unlike those of the components added
            // above.
            if (node.contains("set")) ApplyOverrides(obj, node["set"], file, root);
        }
        return *first;
    }

    void ApplyOverrides(Object& instance, const json& set, const std::string& file, Object* outerRoot) {
        if (!set.is_object()) throw LoadError(file + ": " + instance.Path() + ": \"set\" must be { ... }");
        for (auto& [key, value] : set.items()) {
            // The key splits at the first colon, then at the first dot: "Body/Eye:Sprite.order"
            // sets order on the Sprite of Body/Eye. Without a dot, as in "Body:scale", it sets a
            // property of the object itself.
            size_t colon = key.find(':');
            if (colon == std::string::npos)
                throw LoadError(file + ": " + instance.Path() + ": override \"" + key + "\" must be \"path:Type.field\"");
            std::string path = key.substr(0, colon), what = key.substr(colon + 1);
            Object* target = path.empty() || path == "." ? &instance : instance.Find(path);
            if (target == nullptr)
                throw LoadError(file + ": " + instance.Path() + ": override \"" + key + "\": no object \"" + path + "\"");
            size_t dot = what.find('.');
            if (dot == std::string::npos) {
                ApplyProperty(*target, what, value, file);
                continue;
            }
            std::string typeName = what.substr(0, dot), field = what.substr(dot + 1);
            Component* comp = nullptr;
            // The loop does not stop at a match, so among several components of one type the last
            // is taken.
            for (auto& c : target->components())
                if (c->type().name == typeName) comp = c.get();
            if (comp == nullptr)
                throw LoadError(file + ": " + target->Path() + ": override \"" + key + "\": no " + typeName + " there");
            currentRoot_ = outerRoot;
            SetField(*comp, field, value, file);
        }
    }

    void BuildComponent(Object& obj, const json& node, const std::string& file, Object* root) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
            throw LoadError(file + ": " + obj.Path() + ": a component needs \"type\"");
        std::string typeName = node["type"].get<std::string>();
        const TypeInfo* type = Registry::Instance().Find(typeName);
        if (type == nullptr) throw LoadError(file + ": " + obj.Path() + ": unknown component type \"" + typeName + "\"");
        Component& comp = obj.AddOfType(*type);
        // Set after anything that could change it and right before the fields are read, because
        // Defer saves the root current at that moment.
        currentRoot_ = root;
        for (auto& [key, value] : node.items()) {
            if (key == "type") continue;
            SetField(comp, key, value, file);
        }
    }

    void SetField(Component& comp, const std::string& field, const json& value, const std::string& file) {
        // Recorded first, since the error texts below and any Defer call made by the reader use
        // it.
        where_ = FieldSite{&file, &comp, field};
        // Handled before the type's field table is asked, since enabled is a member of the
        // component itself.
        if (field == "enabled") {
            if (!value.is_boolean()) throw LoadError(where_.Text() + ": expected true or false");
            comp.enabled = value.get<bool>();
            return;
        }
        const FieldInfo* info = comp.type().FindField(field);
        if (info == nullptr) throw LoadError(where_.Text() + ": no such field");
        try {
            info->read(comp, JsonAccess::View(value), *this);
        } catch (const FieldError& e) {
            throw LoadError(where_.Text() + ": " + e.what());
        }
    }

    // `where` gives the object's path, asked for only when the value is bad.
    template <class WherePath>
    void ReadVec3(const json& v, Vec3& out, const std::string& file, WherePath where, const std::string& key) {
        try {
            FieldCodec<Vec3>::Read(JsonAccess::View(v), out, *this);
        } catch (const FieldError& e) {
            throw LoadError(file + ": " + where() + ": " + key + ": " + e.what());
        }
    }

    static float Number(const json& v, const std::string& file, const Object& at, const std::string& key) {
        try {
            return ReadFloat(JsonAccess::View(v));
        } catch (const FieldError& e) {
            throw LoadError(file + ": " + at.Path() + ": " + key + ": " + e.what());
        }
    }

    void ApplyProperty(Object& obj, const std::string& key, const json& value, const std::string& file) {
        // Throws each time it is called, so the code after a check can rely on the value having
        // the right type.
        auto fail = [&](const std::string& msg) { throw LoadError(file + ": " + obj.Path() + ": " + key + ": " + msg); };
        if (key == "tag") {
            if (!value.is_string()) fail("expected a text");
            std::string tag = value.get<std::string>();
            if (!KnownTag(tag)) fail("unknown tag \"" + tag + "\"");
            obj.tag = tag;
        } else if (key == "active") {
            if (!value.is_boolean()) fail("expected true or false");
            obj.SetActive(value.get<bool>());
        } else if (key == "layer") {
            if (!value.is_number_integer() || value.get<int64_t>() < -100000 || value.get<int64_t>() > 100000)
                fail("expected a whole number from -100000 to 100000");
            obj.SetLayer(value.get<int>());
        } else if (key == "position") {
            Vec3 p{};
            ReadVec3(value, p, file, [&] { return obj.Path(); }, key);
            obj.SetLocalPosition(p);
        } else if (key == "rotation") {
            if (!value.is_number()) fail("expected degrees");
            obj.SetLocalRotation(Number(value, file, obj, key));
        } else if (key == "scale") {
            if (value.is_number()) {
                float s = Number(value, file, obj, key);
                obj.SetLocalScale(Vec3{s, s, s});
            } else {
                Vec3 s{1, 1, 1};
                ReadVec3(value, s, file, [&] { return obj.Path(); }, key);
                // A pair sets only x and y, so z is put to 1 here: [2, 3] scales by (2, 3, 1).
                if (value.size() == 2) s.z = 1.0f;
                obj.SetLocalScale(s);
            }
        } else if (key == "name") {
            // Reached through overrides, since Build and BuildInstance handle "name" themselves.
            // Index markers are not replaced here.
            if (!value.is_string()) fail("expected a text");
            obj.name = value.get<std::string>();
        } else {
            // A misspelled key stops the load instead of being ignored.
            fail("unknown property");
        }
    }

    World& world_;
    std::vector<const Blueprint*> including_;
    size_t built_ = 0;  // objects this build has made
    std::vector<Deferred> deferred_;
    // Where relative paths start for the component being read or the reference being resolved;
    // null means the world.
    Object* currentRoot_ = nullptr;
    FieldSite where_;
};

}  // namespace

// The builder checks every value's type before it reads it; should a read of
// the JSON library still fail, the error names the file rather than escaping
// as the library's own.
void BuildScene(World& world, const Blueprint& scene) {
    try {
        Builder b(world);
        // Relies on Content::Scene having checked that "objects" is a list. The objects get no
        // root, so their relative paths are looked up in the world.
        for (auto& node : JsonAccess::Tree(scene.root)["objects"]) b.Build(node, scene.file, nullptr, nullptr, "", false);
        b.ResolveAll();
    } catch (const json::exception& e) {
        throw LoadError(scene.file + ": " + e.what());
    }
}

Object& BuildPrefab(World& world, const Blueprint& prefab, Vec3 position) {
    try {
        Builder b(world);
        Object& obj = b.Build(JsonAccess::Tree(prefab.root), prefab.file, nullptr, nullptr, "", true);
        // Replaces any position in the prefab's own root, and does so before the deferred work
        // runs, so resolvers see the object in its final place.
        obj.SetLocalPosition(position);
        b.ResolveAll();
        return obj;
    } catch (const json::exception& e) {
        throw LoadError(prefab.file + ": " + e.what());
    }
}

}  // namespace eng
