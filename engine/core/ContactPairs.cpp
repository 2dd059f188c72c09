#include "engine/core/ContactPairs.h"

#include <bit>
#include <cmath>

#include "engine/core/Object.h"

namespace eng {

namespace {

// A shape's extent on x, widened by more than rounding in the full tests could
// move it: two circles, or a circle and a box, whose widened extents do not meet
// cannot overlap, and skip the full test.
void WidenedOnX(const ColliderShape& s, float& minX, float& maxX) {
    float slack = 1e-4f * (1.0f + std::max(std::fabs(s.minX), std::fabs(s.maxX)));
    minX = s.minX - slack;
    maxX = s.maxX + slack;
}

}  // namespace

const std::vector<std::pair<Collider*, Collider*>>& ContactPairs::Step(const std::vector<Collider*>& colliders) {
    live_.clear();
    sequences_.clear();
    for (Collider* c : colliders)
        if (c->enabled && c->contacts && !c->removed() && c->object().activeInHierarchy()) {
            live_.push_back(c);
            sequences_.push_back(c->sequence());
        }
    shapes_.resize(live_.size());
    for (size_t i = 0; i < live_.size(); ++i) shapes_[i] = live_[i]->Shape();

    bool sameColliders = sequences_ == lastSequences_;
    FindOverlaps(sameColliders);
    entered_.clear();
    // In a pond where everything swims on, most steps find what the last one did.
    if (!(lastStands_ && sameColliders && table_ == lastTable_)) Enter();
    table_.swap(lastTable_);
    sequences_.swap(lastSequences_);
    lastStands_ = true;
    return entered_;
}

// Sweep on y: the colliders by their lowest point; a pair is tested only while
// their extents on y overlap, and then only if they are not far apart on x.
// The same colliders as at the last step start from the last step's order, which
// things that move a little each frame hardly change.
void ContactPairs::FindOverlaps(bool sameColliders) {
    if (!sameColliders) {
        sweep_.resize(live_.size());
        for (size_t i = 0; i < live_.size(); ++i) sweep_[i].place = uint32_t(i);
    }
    for (Swept& e : sweep_) {
        const ColliderShape& s = shapes_[e.place];
        e = {s.minY, s.maxY, 0.0f, 0.0f, &live_[e.place]->object(), e.place, s.box};
        WidenedOnX(s, e.minX, e.maxX);
    }
    auto lower = [](const Swept& a, const Swept& b) { return a.minY < b.minY; };
    if (!sameColliders) {
        std::sort(sweep_.begin(), sweep_.end(), lower);
    } else {
        for (size_t i = 1; i < sweep_.size(); ++i)
            for (size_t j = i; j > 0 && lower(sweep_[j], sweep_[j - 1]); --j) std::swap(sweep_[j], sweep_[j - 1]);
    }
    words_ = (live_.size() + 63) / 64;
    table_.assign(live_.size() * words_, 0);
    for (auto a = sweep_.begin(); a != sweep_.end(); ++a) {
        for (auto b = a + 1; b != sweep_.end() && b->minY <= a->maxY; ++b) {
            if (b->object == a->object) continue;
            if (!(a->box && b->box) && (b->maxX < a->minX || a->maxX < b->minX)) continue;
            if (!shapes_[a->place].Overlaps(shapes_[b->place])) continue;
            uint32_t lower = std::min(a->place, b->place), higher = std::max(a->place, b->place);
            table_[lower * words_ + higher / 64] |= uint64_t(1) << (higher % 64);
        }
    }
}

// The pairs of the table, in creation order, against the previous step's (in the
// same order): one walk finds those that were not in contact before.
void ContactPairs::Enter() {
    current_.clear();
    auto before = contacts_.begin();
    for (size_t lower = 0; lower < live_.size(); ++lower) {
        for (size_t w = 0; w < words_; ++w) {
            for (uint64_t bits = table_[lower * words_ + w]; bits != 0; bits &= bits - 1) {
                size_t higher = w * 64 + size_t(std::countr_zero(bits));
                std::pair<uint64_t, uint64_t> pair{sequences_[lower], sequences_[higher]};
                while (before != contacts_.end() && *before < pair) ++before;
                if (before == contacts_.end() || *before != pair) entered_.emplace_back(live_[lower], live_[higher]);
                current_.push_back(pair);
            }
        }
    }
    contacts_.swap(current_);
}

}  // namespace eng
