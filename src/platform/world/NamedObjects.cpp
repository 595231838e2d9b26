/*
 * Keeps raw pointers to the living objects of each watched name. Watch fills a list once from the
 * objects handed in; from then on it is right only if Added, Renamed and Removed are told of each
 * change. Watches are not removed, so an index once returned stays good.
 */
#include "platform/world/NamedObjects.h"

#include <algorithm>

#include "platform/world/GameObject.h"

namespace Platform {

std::size_t NamedObjects::Find(std::string_view name) const {
    // With only "Score" watched, bit 5 is set: "Player" (6) ends here, while "Enemy" (5) goes on
    // to the comparison.
    if (!MayBeWatched(name))
        return MaxNames;
    for (std::size_t i = 0; i < m_Watches.size(); ++i)
        if (m_Watches[i].name == name)
            return i;
    return MaxNames;
}

std::size_t NamedObjects::Watch(std::string_view name, std::span<GameObject* const> existing) {
    if (const std::size_t watch = Find(name); watch != MaxNames)
        return watch;
    if (Full())
        return MaxNames;
    Watched& watched = m_Watches.emplace_back();
    watched.name = name;
    m_Lengths |= LengthBit(name);
    for (GameObject* object : existing)
        if (object && object->Name() == name) {
            watched.objects.push_back(object);
            object->m_NameWatched = true;
        }
    return m_Watches.size() - 1;
}

void NamedObjects::Added(GameObject& object) {
    if (const std::size_t watch = Find(object.Name()); watch != MaxNames) {
        m_Watches[watch].objects.push_back(&object);
        object.m_NameWatched = true;
    }
}

void NamedObjects::Removed(GameObject& object) {
    Drop(object, Find(object.Name()));
}

void NamedObjects::Renamed(GameObject& object, std::string_view oldName) {
    // The object already bears its new name, so only oldName leads to its former list. Added then
    // sets the flag again if the new name is watched.
    Drop(object, Find(oldName));
    Added(object);
}

void NamedObjects::Drop(GameObject& object, std::size_t watch) {
    object.m_NameWatched = false;
    if (watch == MaxNames)
        return;
    std::vector<GameObject*>& objects = m_Watches[watch].objects;
    // The last entry fills the gap, which avoids shifting the rest but changes the order.
    if (const auto it = std::find(objects.begin(), objects.end(), &object); it != objects.end()) {
        *it = objects.back();
        objects.pop_back();
    }
}

} // namespace Platform
