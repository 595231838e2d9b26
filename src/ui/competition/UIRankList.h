#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace MyGame {

class CompetitionPlayer;
class UIRankItem;

// The results' rows below the podium, in layout order: the row at position k shows rank k + 4. Racers
// beyond the last row are not listed; rows that receive no racer keep their layout content.
class UIRankList : public Platform::Component {
public:
    static constexpr std::int32_t FirstRank = 4;
    static constexpr float RowDelaySeconds = 0.2f;

    void SetItems(const std::vector<UIRankItem*>& items);
    std::size_t Count() const { return m_Items.size(); }
    UIRankItem* Item(std::size_t index) const;

    // rankNum is 4 or more.
    void SetUpPlayer(std::int32_t rankNum, const CompetitionPlayer& player);
    // Every row transparent.
    void Reset();
    // Every row comes into view, 0.2 s after the one above it, also rows without a racer.
    void Show();

private:
    std::vector<Platform::Ref<UIRankItem>> m_Items;
};

} // namespace MyGame
