#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "ui/main/UIBagTabItem.h"

namespace MyGame {

// The bag's tab strip; a tab's index is its place in the list.
class UIBagTabs : public Platform::Component {
public:
    using Action = std::function<void(std::int32_t)>;

    void AddTabItem(UIBagTabItem* item) { m_TabItems.emplace_back(item); }
    std::size_t TabCount() const { return m_TabItems.size(); }
    UIBagTabItem* TabItem(std::size_t index) const {
        return index < m_TabItems.size() ? m_TabItems[index].Get() : nullptr;
    }
    const Action& OnTabSelectAction() const { return m_OnTabSelectAction; }
    void SetOnTabSelectAction(Action action) { m_OnTabSelectAction = std::move(action); }

    // An index outside the strip does nothing.
    void OnTabSelected(std::int32_t index);

private:
    std::vector<Platform::Ref<UIBagTabItem>> m_TabItems;
    Action m_OnTabSelectAction;
};

} // namespace MyGame
