/*
 * Turns a tab index into a selection by updating each live tab, then reports the index, even for a
 * tab that was already selected.
 */
#include "ui/main/UIBagTabs.h"

namespace MyGame {

void UIBagTabs::OnTabSelected(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_TabItems.size())
        return;
    for (std::size_t i = 0; i < m_TabItems.size(); ++i)
        if (UIBagTabItem* tab = m_TabItems[i].Get())
            tab->SetIsSelected(i == static_cast<std::size_t>(index));
    if (m_OnTabSelectAction)
        m_OnTabSelectAction(index);
}

} // namespace MyGame
