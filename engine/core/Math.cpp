#include "engine/core/Math.h"

#include <limits>
#include <ostream>

namespace eng {
namespace {

// Every digit a float needs to read back as itself, so unequal values never print alike.
class FullFloats {
public:
    explicit FullFloats(std::ostream& out) : out_(out), old_(out.precision(std::numeric_limits<float>::max_digits10)) {}
    ~FullFloats() { out_.precision(old_); }
    FullFloats(const FullFloats&) = delete;
    FullFloats& operator=(const FullFloats&) = delete;

private:
    std::ostream& out_;
    std::streamsize old_;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, Vec2 v) {
    FullFloats full(out);
    return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, Vec3 v) {
    FullFloats full(out);
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, Color c) {
    FullFloats full(out);
    return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace eng
