#include "platform/tween/TweenTargetIndex.h"

#include <bit>

#include "platform/base/Error.h"

namespace Platform {

TweenTargetIndex::TweenTargetIndex(std::size_t expectedTargets)
    : m_Slots(std::bit_ceil(expectedTargets * 2 < 16 ? std::size_t{16} : expectedTargets * 2)) {}

std::uint32_t TweenTargetIndex::Head(const Object* target) const {
    const std::size_t slot = Find(target);
    return m_Slots[slot].target == target ? m_Slots[slot].head : None;
}

void TweenTargetIndex::SetHead(const Object* target, std::uint32_t head) {
    if (target == nullptr)
        throw Error("TweenTargetIndex: a null target cannot be indexed");
    std::size_t slot = Find(target);
    if (m_Slots[slot].target == target) {
        if (head == None)
            Erase(slot);
        else
            m_Slots[slot].head = head;
        return;
    }
    if (head == None)
        return;
    // Keep the table at most half full so probes stay short.
    if ((m_Size + 1) * 2 > m_Slots.size()) {
        Grow();
        slot = Find(target);
    }
    m_Slots[slot] = {target, head};
    ++m_Size;
}

void TweenTargetIndex::Clear() {
    for (Slot& slot : m_Slots)
        slot = {};
    m_Size = 0;
}

// The target's slot, or the empty slot where it would go. A null target never gets a slot of its own:
// empty slots carry null, so the caller's comparison tells the two apart only for real targets.
std::size_t TweenTargetIndex::Find(const Object* target) const {
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t slot = Home(target);
    while (m_Slots[slot].target != nullptr && m_Slots[slot].target != target)
        slot = (slot + 1) & mask;
    return slot;
}

std::size_t TweenTargetIndex::Home(const Object* target) const {
    // Objects are at least 8-byte aligned: drop the low bits, then spread the rest (Fibonacci hashing).
    const std::uint64_t bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)) >> 3;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (m_Slots.size() - 1);
}

// Backward-shift deletion: later entries of the probe run move up so no search stops early at the gap.
void TweenTargetIndex::Erase(std::size_t slot) {
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t gap = slot;
    std::size_t next = (gap + 1) & mask;
    while (m_Slots[next].target != nullptr) {
        const std::size_t home = Home(m_Slots[next].target);
        // The entry may fill the gap when its home does not lie cyclically in (gap, next].
        if (((next - home) & mask) >= ((next - gap) & mask)) {
            m_Slots[gap] = m_Slots[next];
            gap = next;
        }
        next = (next + 1) & mask;
    }
    m_Slots[gap] = {};
    --m_Size;
}

void TweenTargetIndex::Grow() {
    std::vector<Slot> old(m_Slots.size() * 2);
    old.swap(m_Slots);
    m_Size = 0;
    for (const Slot& slot : old)
        if (slot.target != nullptr)
            SetHead(slot.target, slot.head);
}

} // namespace Platform
