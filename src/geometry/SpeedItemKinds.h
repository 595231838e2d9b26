#pragma once

#include <functional>
#include <vector>

#include "geometry/SpeedItemKind.h"

namespace MyGame {

// The race's kinds of speed item as one table, read by the item (its value and art as it is shown), the
// race's spawner (which kind springs up, by chance) and the content (which makes each kind's art). A new
// kind is a row here and its art in the content; nothing else names a kind. A table is checked as it is
// made: at least one row, names unique and not empty, values finite, chances in [0, 1] adding up to 1.
class SpeedItemKinds {
public:
    // How far a table's chances may add up away from 1, for rounding.
    static constexpr float ChanceSlack = 1e-4f;

    explicit SpeedItemKinds(std::vector<SpeedItemKind> rows);

    // The race's own kinds, without their art: yellow stars worth 0.1 and, one item in five, blue diamonds
    // worth 0.2. The first row is the kind of a copy never shown.
    static const SpeedItemKinds& Standard();

    const std::vector<SpeedItemKind>& Rows() const { return m_Rows; }
    // The kind a uniform draw u in [0, 1] picks: the first row whose running total of chances lies above u;
    // the last row for a draw at the very end.
    const SpeedItemKind& Pick(float u) const;
    // A copy of the table in which `dress` has given every row its art.
    SpeedItemKinds Dressed(const std::function<void(SpeedItemKind&)>& dress) const;

private:
    std::vector<SpeedItemKind> m_Rows;
};

} // namespace MyGame
