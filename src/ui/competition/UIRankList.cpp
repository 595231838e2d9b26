/*
 * Spreads the racers from rank 4 down over a fixed set of rows. Setting up a racer turns its rank
 * into a row index and copies name, distance and avatar into that row. Resetting and showing then
 * go over all the rows, whether or not a racer was put there.
 */
#include "ui/competition/UIRankList.h"

#include <string>

#include "competition/CompetitionPlayer.h"
#include "platform/base/Error.h"
#include "run/Character.h"
#include "ui/competition/UIRankItem.h"

namespace MyGame {

void UIRankList::SetItems(const std::vector<UIRankItem*>& items) {
    m_Items.assign(items.begin(), items.end());
}

UIRankItem* UIRankList::Item(std::size_t index) const {
    return index < m_Items.size() ? m_Items[index].Get() : nullptr;
}

void UIRankList::SetUpPlayer(std::int32_t rankNum, const CompetitionPlayer& player) {
    // Checked before the subtraction below is cast to an unsigned index, where a rank of 3 would
    // turn into a huge number. Rank 4 gives row 0, rank 6 row 2.
    if (rankNum < FirstRank)
        throw Platform::Error("UIRankList '" + Name() + "' lists ranks from 4 on, not rank " +
                              std::to_string(rankNum));
    UIRankItem* item = Item(static_cast<std::size_t>(rankNum - FirstRank));
    if (!item)
        return;
    item->SetIsPlayer(player.IsPlayer());
    item->SetName(player.PlayerName());
    item->SetRankNum(rankNum);
    item->SetDistance(player.Distance());
    const Character* character = player.GetCharacter();
    // Without a character or an avatar the row keeps the picture it has.
    if (character && character->Avatar())
        item->SetAvatar(Platform::Sprite{character->Avatar()});
}

void UIRankList::Reset() {
    for (const Platform::Ref<UIRankItem>& item : m_Items)
        if (UIRankItem* row = item.Get())
            row->Reset();
}

void UIRankList::Show() {
    // The delay follows the position: row 0 starts at once, row 2 after 0.4 s. An empty reference
    // still takes up its step.
    for (std::size_t k = 0; k < m_Items.size(); ++k)
        if (UIRankItem* row = m_Items[k].Get())
            row->Show(RowDelaySeconds * static_cast<float>(k));
}

} // namespace MyGame
