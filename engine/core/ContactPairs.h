#pragma once
// The world's trigger contacts: which pairs of colliders overlap at this contact
// step, and which of those did not at the previous one, so that they enter now.
// A pair is known by its two colliders' sequences, the lower one first.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Components.h"

namespace eng {

class Object;

class ContactPairs {
public:
    // colliders: every collider of the world in the order they were made (which is
    // the order of their sequences). The enabled ones on active objects are tested;
    // the returned pairs overlap now and did not at the previous step, ordered by
    // their lower sequence, then their higher one, the earlier collider first.
    // Valid until the next call.
    const std::vector<std::pair<Collider*, Collider*>>& Step(const std::vector<Collider*>& colliders);

    // Ends the contacts for which drop(lower, higher) is true, so that they enter
    // afresh if they still overlap at the next step.
    template <class Drop>
    void Forget(Drop drop) {
        contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                       [&](const std::pair<uint64_t, uint64_t>& p) { return drop(p.first, p.second); }),
                        contacts_.end());
        lastStands_ = false;
    }
    void Clear() {
        contacts_.clear();
        lastStands_ = false;
    }
    bool empty() const { return contacts_.empty(); }

private:
    void FindOverlaps(bool sameColliders);
    void Enter();

    std::vector<std::pair<uint64_t, uint64_t>> contacts_;  // sorted; those of the previous step

    // This step's tested colliders (in creation order, so a collider's place in
    // live_ sorts as its sequence), their sequences and their world shapes, each
    // taken once.
    std::vector<Collider*> live_;
    std::vector<uint64_t> sequences_;
    std::vector<ColliderShape> shapes_;
    // A tested collider as the sweep sees it: its extents, widened on x (see
    // WidenedOnX), its object and its place in live_.
    struct Swept {
        float minY, maxY, minX, maxX;
        const Object* object;
        uint32_t place;
        bool box;
    };
    std::vector<Swept> sweep_;  // by lowest point, kept to the next step
    // The overlapping pairs as a table of bits: row `lower` (of `words_` words)
    // has bit `higher` set. Read row by row, bit by bit, it gives the pairs in
    // creation order without sorting them, and two steps' tables compare word
    // by word, whatever order their pairs were found in.
    size_t words_ = 0;
    std::vector<uint64_t> table_;

    // The previous step's sequences and table. A step that finds the same finds
    // nothing entering; they stand for contacts_ unless contacts were forgotten since.
    std::vector<uint64_t> lastSequences_;
    std::vector<uint64_t> lastTable_;
    bool lastStands_ = false;

    std::vector<std::pair<uint64_t, uint64_t>> current_;  // scratch: the pairs that overlap now
    std::vector<std::pair<Collider*, Collider*>> entered_;
};

}  // namespace eng
