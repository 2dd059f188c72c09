#pragma once
// The field registry: every component type registers, in one place next to its
// class, the fields a scene file may set, under their design names.
//
//   Registry::Define<ManagerGame>("ManagerGame")
//       .Order(10)
//       .Field("mainSpeed", &ManagerGame::mainSpeed)
//       .Field("rocket", &ManagerGame::rocket);
//
// The scene loader knows no concrete type: it creates components by type name and
// sets fields by name. Links are resolved after the whole tree is built.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonView.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeSlot.h"

namespace eng {

struct Blueprint;
class LoadContext;

// A field's value could not be read: the loader adds file, object path and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The services the codecs need while a tree is being built; implemented by the loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Runs after the whole tree exists; a resolver throws FieldError when a path is unknown.
    virtual void Defer(std::function<void()> resolve) = 0;
    virtual Object* ResolveObject(const std::string& path) = 0;  // nullptr when unknown
    virtual std::vector<Object*> ResolvePattern(const std::string& pattern) = 0;
    virtual const Blueprint* FindPrefab(const std::string& name) = 0;
    virtual bool KnownTag(const std::string& tag) const = 0;
};

template <class F, class = void>
struct FieldCodec;  // specialised below for every field type a scene may set

struct FieldInfo {
    std::string name;
    std::function<void(Component&, JsonView, LoadContext&)> read;
    std::function<std::string(const Component&)> write;  // the value as compact JSON text
};

struct TypeInfo {
    std::string name;
    int order = 0;  // set-up and step order; lower runs first
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class Registry {
public:
    template <class T>
    class Builder {
    public:
        explicit Builder(TypeInfo& t) : t_(t) {}
        Builder& Order(int order) {
            t_.order = order;
            return *this;
        }
        // C may be T or a base of T (for fields declared on a base class).
        template <class F, class C>
        Builder& Field(const char* name, F C::*member) {
            static_assert(std::is_base_of_v<C, T>);
            t_.fields.push_back(FieldInfo{
                name,
                [member](Component& c, JsonView j, LoadContext& ctx) {
                    FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
                },
                [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); }});
            return *this;
        }

    private:
        TypeInfo& t_;
    };

    template <class T>
    static Builder<T> Define(const char* name) {
        auto& reg = Instance();
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeInfo& ref = *info;
        reg.types_[name] = std::move(info);
        TypeSlot<T>::info = &ref;
        return Builder<T>(ref);
    }
    template <class T>
    static const TypeInfo& Of() {
        if (TypeSlot<T>::info == nullptr) throw std::logic_error("component type used before it was registered");
        return *TypeSlot<T>::info;
    }

    static Registry& Instance();
    const TypeInfo* Find(const std::string& name) const;
    void AddTags(std::initializer_list<const char*> tags);
    bool KnownTag(const std::string& tag) const { return tags_.count(tag) > 0; }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::set<std::string> tags_{"Untagged", "MainCamera"};
};

// Registers the engine's built-in component types once.
void RegisterBuiltinTypes();

// ---------------------------------------------------------------------------
// Codecs: Read takes a value of a content file and throws FieldError when it
// does not fit; Write gives the value back as compact JSON text (for --dump).

template <>
struct FieldCodec<bool> {
    static void Read(JsonView j, bool& v, LoadContext&);
    static std::string Write(bool v) { return v ? "true" : "false"; }
};

template <>
struct FieldCodec<int32_t> {
    static void Read(JsonView j, int32_t& v, LoadContext&);
    static std::string Write(int32_t v) { return std::to_string(v); }
};

template <>
struct FieldCodec<uint64_t> {
    static void Read(JsonView j, uint64_t& v, LoadContext&);
    static std::string Write(uint64_t v) { return std::to_string(v); }
};

// A JSON number as a float; throws FieldError for anything else or a number beyond a float.
float ReadFloat(JsonView j);

template <>
struct FieldCodec<float> {
    static void Read(JsonView j, float& v, LoadContext&) { v = ReadFloat(j); }
    static std::string Write(float v);  // the shortest decimal that reads back as v
};

template <>
struct FieldCodec<std::string> {
    static void Read(JsonView j, std::string& v, LoadContext&) {
        if (!j.IsString()) throw FieldError("expected a text, got " + j.Describe());
        v = j.Text();
    }
    static std::string Write(const std::string& v) { return JsonText(v); }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(JsonView j, Vec2& v, LoadContext&);
    static std::string Write(Vec2 v);
};

template <>
struct FieldCodec<Vec3> {
    static void Read(JsonView j, Vec3& v, LoadContext&);
    static std::string Write(Vec3 v);
};

template <>
struct FieldCodec<Color> {
    // [r, g, b, a] floats, or "#rrggbb" / "#rrggbbaa".
    static void Read(JsonView j, Color& v, LoadContext&);
    static std::string Write(Color v);
};

template <>
struct FieldCodec<Template> {
    static void Read(JsonView j, Template& v, LoadContext& ctx);
    static std::string Write(const Template& v) { return JsonText(v.name); }
};

// Object links: a path. Component links: the path of the object that carries it.
template <class T>
struct FieldCodec<Link<T>> {
    static void Read(JsonView j, Link<T>& v, LoadContext& ctx) {
        if (j.IsNull()) {
            v.reset();
            return;
        }
        if (!j.IsString()) throw FieldError("expected a path, got " + j.Describe());
        std::string path = j.Text();
        Link<T>* target = &v;
        ctx.Defer([target, path, &ctx] {
            Object* o = ctx.ResolveObject(path);
            if (o == nullptr) throw FieldError("no object at \"" + path + "\"");
            if constexpr (std::is_same_v<T, Object>) {
                *target = Link<Object>(o);
            } else {
                T* c = o->Get<T>();
                if (c == nullptr)
                    throw FieldError("the object at \"" + path + "\" has no " + Registry::Of<T>().name);
                *target = Link<T>(c);
            }
        });
    }
    static std::string Write(const Link<T>& v) {
        T* p = v.get();
        if (p == nullptr) return "null";
        if constexpr (std::is_same_v<T, Object>) {
            return JsonText(p->Path());
        } else {
            return JsonText(p->object().Path());
        }
    }
};

// Lists: a JSON list of values, or for link lists also a path pattern ("/Pools/Coin*").
template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(JsonView j, std::vector<E>& v, LoadContext& ctx) {
        if (j.IsString()) {
            ReadPattern(j.Text(), v, ctx);
            return;
        }
        if (!j.IsArray()) throw FieldError("expected a list, got " + j.Describe());
        v.clear();
        v.resize(j.Size());
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<E>::Read(j[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static std::string Write(const std::vector<E>& v) {
        std::string out = "[";
        for (auto& e : v) {
            if (out.size() > 1) out += ',';
            out += FieldCodec<E>::Write(e);
        }
        out += ']';
        return out;
    }

private:
    static void ReadPattern(const std::string& pattern, std::vector<E>& v, LoadContext& ctx) {
        if constexpr (!std::is_void_v<typename LinkTarget<E>::type>) {
            std::vector<E>* target = &v;
            ctx.Defer([target, pattern, &ctx] {
                target->clear();
                for (Object* o : ctx.ResolvePattern(pattern)) {
                    using T = typename LinkTarget<E>::type;
                    if constexpr (std::is_same_v<T, Object>) {
                        target->emplace_back(o);
                    } else {
                        T* c = o->Get<T>();
                        if (c == nullptr)
                            throw FieldError("the object at \"" + o->Path() + "\" has no " + Registry::Of<T>().name);
                        target->emplace_back(c);
                    }
                }
            });
        } else {
            (void)v;
            (void)ctx;
            throw FieldError("expected a list, got the text \"" + pattern + "\"");
        }
    }
    template <class X>
    struct LinkTarget {
        using type = void;
    };
    template <class X>
    struct LinkTarget<Link<X>> {
        using type = X;
    };
};

}  // namespace eng
