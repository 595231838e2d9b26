#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

// The objects bearing each of a few names that are looked up often (the interface's searches by name),
// kept as objects are made, renamed and destroyed, so a search asks only the objects of its name instead
// of walking the scenes. A name is watched from the first time it is asked for; each list holds every
// living object of that name, in no particular order, whether active or not.
class NamedObjects {
public:
    // Names past this many are not watched: their searches walk.
    static constexpr std::size_t MaxNames = 64;

    // The watch for the name, started on first ask with the objects that already bear it (the scenes'
    // objects are handed in then); MaxNames when MaxNames others are watched already.
    std::size_t Watch(std::string_view name, std::span<GameObject* const> existing);
    // The watch for the name, or MaxNames when it is not watched.
    std::size_t Find(std::string_view name) const;
    std::span<GameObject* const> Objects(std::size_t watch) const { return m_Watches[watch].objects; }
    bool Empty() const { return m_Watches.empty(); }
    bool Full() const { return m_Watches.size() == MaxNames; }

    // What the objects tell: made, renamed (from the old name to their current one), destroyed. Only an
    // object on a list (GameObject::m_NameWatched) need tell of its renaming or destruction.
    void Added(GameObject& object);
    void Renamed(GameObject& object, std::string_view oldName);
    void Removed(GameObject& object);

private:
    struct Watched {
        std::string name;
        std::vector<GameObject*> objects;
    };

    void Drop(GameObject& object, std::size_t watch);
    // A bit for each length of name, the last one for all from 63 characters on: most names made are
    // told apart from every watched one by their length alone.
    static std::uint64_t LengthBit(std::string_view name) {
        return std::uint64_t{1} << (name.size() < 63 ? name.size() : 63);
    }
    bool MayBeWatched(std::string_view name) const { return (m_Lengths & LengthBit(name)) != 0; }

    std::vector<Watched> m_Watches;
    std::uint64_t m_Lengths = 0;
};

} // namespace Platform
