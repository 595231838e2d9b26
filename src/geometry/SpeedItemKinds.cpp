/*
 * Builds the checked table of speed item kinds and answers chance draws from it. The constructor
 * refuses bad rows by throwing, so Pick can count on at least one row and on chances that add up
 * to about 1. Standard and Dressed both build their tables through that same constructor.
 */
#include "geometry/SpeedItemKinds.h"

#include <cmath>

#include "platform/base/Error.h"

namespace MyGame {

SpeedItemKinds::SpeedItemKinds(std::vector<SpeedItemKind> rows) : m_Rows(std::move(rows)) {
    if (m_Rows.empty())
        throw Platform::Error("A speed item kind table needs at least one kind");
    float total = 0.0f;
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const SpeedItemKind& kind = m_Rows[i];
        if (kind.name.empty())
            throw Platform::Error("Speed item kind " + std::to_string(i) + " has no name");
        for (std::size_t j = 0; j < i; ++j)
            if (m_Rows[j].name == kind.name)
                throw Platform::Error("Speed item kind '" + kind.name + "' is listed twice");
        if (!std::isfinite(kind.value))
            throw Platform::Error("Speed item kind '" + kind.name + "' has no finite value");
        // Written as a negated range test so that a NaN chance, which fails both comparisons, is
        // refused too.
        if (!(kind.chance >= 0.0f && kind.chance <= 1.0f))
            throw Platform::Error("Speed item kind '" + kind.name + "' has chance " +
                                  std::to_string(kind.chance) + ", outside [0, 1]");
        total += kind.chance;
    }
    if (std::abs(total - 1.0f) > ChanceSlack)
        throw Platform::Error("The speed item kinds' chances add up to " + std::to_string(total) + ", not 1");
}

const SpeedItemKinds& SpeedItemKinds::Standard() {
    static const SpeedItemKinds kinds({
        {.name = "Yellow", .value = 0.1f, .chance = 0.8f, .colour = 0xFFCC1F, .glow = {0.28f, 0.2f, 0.0f}},
        {.name = "Blue", .value = 0.2f, .chance = 0.2f, .colour = 0x3F8CFF, .glow = {0.0f, 0.1f, 0.3f}},
    });
    return kinds;
}

const SpeedItemKind& SpeedItemKinds::Pick(float u) const {
    float total = 0.0f;
    for (const SpeedItemKind& kind : m_Rows) {
        total += kind.chance;
        if (u < total)
            return kind;
    }
    // Rounding can leave the final total slightly below 1, so a draw just under 1 may also end
    // here.
    return m_Rows.back();
}

// Works on a copy and builds a new table from it, so whatever dress changed is checked again.
SpeedItemKinds SpeedItemKinds::Dressed(const std::function<void(SpeedItemKind&)>& dress) const {
    std::vector<SpeedItemKind> rows = m_Rows;
    for (SpeedItemKind& kind : rows)
        dress(kind);
    return SpeedItemKinds(std::move(rows));
}

} // namespace MyGame
