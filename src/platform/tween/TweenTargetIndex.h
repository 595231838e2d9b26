#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Object;

// Maps a tween target to the first record of its chain of tweens (the chain itself runs through the
// records). Open addressing with linear probing in storage sized up front; it grows, and so allocates,
// only when more targets are tweened at once than it was sized for.
class TweenTargetIndex {
public:
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    explicit TweenTargetIndex(std::size_t expectedTargets);

    // The first record on the target, or None.
    std::uint32_t Head(const Object* target) const;
    // Sets the first record on the target; None removes the target.
    void SetHead(const Object* target, std::uint32_t head);
    std::size_t Size() const { return m_Size; }
    void Clear();

private:
    struct Slot {
        const Object* target = nullptr;
        std::uint32_t head = None;
    };

    std::size_t Find(const Object* target) const;
    std::size_t Home(const Object* target) const;
    void Erase(std::size_t slot);
    void Grow();

    std::vector<Slot> m_Slots;
    std::size_t m_Size = 0;
};

} // namespace Platform
