// The collision world, in sections (each opens with a "// ---" line):
//   helpers                layer masks, the stepping guard
//   the world              making it on first use, queries (OverlapBox, GetSolids)
//   colliders              registering, unregistering, compacting and refreshing the lists
//   the step               Step: shapes refreshed, entries and exits found and told
//   solids                 their shape copies, gathered and refreshed, the solids near a body
//   trigger volumes        their copies, kept in order along x, widths, the wide ones, the bins
//   candidates and events  the volumes near a region, the calls to components
//   the mover              MoveBody (cast, slide along walls) and the touches it records

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/Error.h"
#include "platform/physics/Collider.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

using ShapeGeometry::Core;

// --- helpers

namespace {

bool OnMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Resets a flag when the scope ends, also when a trigger handler throws.
struct SteppingScope {
    explicit SteppingScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~SteppingScope() { m_Flag = false; }
    bool& m_Flag;
};

} // namespace

// --- the world

// The engine's accessor lives with the service, whose wing sits above the engine's.
PhysicsWorld& Engine::Physics() {
    std::unique_ptr<EngineService>& service = m_Services[PhysicsSlot];
    if (!service)
        service = std::make_unique<PhysicsWorld>();
    return static_cast<PhysicsWorld&>(*service);
}

PhysicsWorld::PhysicsWorld() {
    m_Colliders.reserve(512);
    m_Bodies.reserve(32);
    m_BodyStates.reserve(32);
    m_Events.reserve(64);
    m_Exits.reserve(64);
    m_Solids.reserve(64);
    m_SolidCopies.reserve(64);
    m_SolidList.reserve(64);
    m_TriggerOrder.reserve(512);
    m_LiveTriggers.reserve(512);
    m_WideTriggers.reserve(16);
    m_MovedAlongX.reserve(512);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : m_Colliders)
        if (collider)
            collider->m_World = nullptr;
}

std::size_t PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                                     int layerMask, Triggers triggers) const {
    const Core box = ShapeGeometry::BoxCore(center, glm::abs(halfExtents));
    const Bounds bounds = Bounds::FromCenter(center, glm::abs(halfExtents));
    std::size_t found = 0;
    for (Collider* collider : m_Colliders) {
        if (!collider || !collider->IsActiveAndEnabled() ||
            (triggers == Triggers::Ignore && collider->m_IsTrigger) || !OnMask(layerMask, collider->Layer()))
            continue;
        if (!collider->WorldShape().bounds.Intersects(bounds) ||
            !ShapeGeometry::Overlaps(box, collider->WorldCore()))
            continue;
        if (found < results.size())
            results[found] = collider;
        ++found;
    }
    return found;
}

void PhysicsWorld::GetSolids(std::vector<Collider*>& out, int layerMask) const {
    for (Collider* collider : m_Colliders)
        if (collider && !collider->m_IsTrigger && !collider->IsBody() && OnMask(layerMask, collider->Layer()))
            out.push_back(collider);
}

// --- colliders

void PhysicsWorld::Register(Collider& collider) {
    collider.m_Slot = m_Colliders.size();
    m_Colliders.push_back(&collider);
    ++m_Count;
    m_ListsDirty = true;
    // Solids and volumes are copied from step to step; bodies move every frame and are read afresh.
    if (!collider.IsBody())
        collider.GetTransform().CountChangesIn(m_PlacementChanges);
    if (collider.IsBody()) {
        collider.m_BodySlot = m_Bodies.size();
        m_Bodies.push_back(&collider);
        BodyState& state = m_BodyStates.emplace_back();
        state.contacts.reserve(16);
        state.touched.reserve(16);
        state.nearSolids.reserve(16);
        state.nearTriggers.reserve(NearTriggersRoom);
    }
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.m_Slot < m_Colliders.size() && m_Colliders[collider.m_Slot] == &collider) {
        m_Colliders[collider.m_Slot] = nullptr;
        --m_Count;
        m_HasHoles = true;
        m_ListsDirty = true;
    }
    // Kept in place, so the order along x holds.
    for (LiveTrigger& live : m_LiveTriggers)
        if (live.collider == &collider)
            live.collider = nullptr;
    if (collider.IsBody()) {
        if (collider.m_BodySlot < m_Bodies.size() && m_Bodies[collider.m_BodySlot] == &collider) {
            m_Bodies[collider.m_BodySlot] = nullptr;
            m_BodyStates[collider.m_BodySlot].contacts.clear();
            m_BodyStates[collider.m_BodySlot].touched.clear();
        }
    } else {
        for (BodyState& state : m_BodyStates) {
            std::erase_if(state.contacts,
                          [&](const Contact& contact) { return contact.trigger == &collider; });
            std::erase(state.touched, &collider);
        }
    }
    for (std::vector<Event>* events : {&m_Events, &m_Exits})
        for (Event& event : *events)
            if (event.body == &collider || event.trigger == &collider)
                event.body = event.trigger = nullptr;
}

void PhysicsWorld::Compact() {
    std::size_t kept = 0;
    for (Collider* collider : m_Colliders)
        if (collider) {
            collider->m_Slot = kept;
            m_Colliders[kept++] = collider;
        }
    m_Colliders.resize(kept);
    kept = 0;
    for (std::size_t i = 0; i < m_Bodies.size(); ++i)
        if (m_Bodies[i]) {
            m_Bodies[i]->m_BodySlot = kept;
            m_Bodies[kept] = m_Bodies[i];
            if (kept != i)
                std::swap(m_BodyStates[kept], m_BodyStates[i]);
            ++kept;
        }
    m_Bodies.resize(kept);
    m_BodyStates.resize(kept);
    m_HasHoles = false;
}

void PhysicsWorld::RefreshLists() {
    m_SolidList.clear();
    m_TriggerOrder.clear();
    const auto on = [](const Collider* collider) {
        return collider && collider->m_IsTrigger && collider->IsActiveAndEnabled();
    };
    // The last step's volumes keep their order along x, so that sorting again has little to do.
    for (const LiveTrigger& live : m_LiveTriggers)
        if (on(live.collider)) {
            live.collider->m_Ordered = true;
            m_TriggerOrder.push_back(live.collider);
        }
    for (Collider* collider : m_Colliders)
        if (on(collider) && !collider->m_Ordered)
            m_TriggerOrder.push_back(collider);
        else if (collider && !collider->m_IsTrigger && !collider->IsBody())
            m_SolidList.push_back(collider);
    for (Collider* trigger : m_TriggerOrder)
        trigger->m_Ordered = false;
    m_ListsDirty = false;
    m_OrderChanged = true;
    m_SolidsDirty = true;
}

// --- the step

void PhysicsWorld::Step() {
    if (m_Stepping)
        throw Error("The physics step cannot run inside a trigger handler");
    if (m_HasHoles)
        Compact();
    if (m_ListsDirty)
        RefreshLists();
    // The same volumes as at the last step, all still on: none of them has moved when no counted
    // transform changed.
    if (m_OrderChanged)
        GatherTriggers();
    else if (m_TriggersUncounted || m_TriggersCounted != m_PlacementChanges)
        RefreshTriggers();

    m_Events.clear();
    m_Exits.clear();
    const auto bySlot = [](const Event& a, const Event& b) { return a.trigger->m_Slot < b.trigger->m_Slot; };
    // Nothing in the loop registers or unregisters a collider: the handlers are called after it.
    const std::size_t bodies = m_Bodies.size();
    for (std::size_t b = 0; b < bodies; ++b) {
        Collider* body = m_Bodies[b];
        BodyState& state = m_BodyStates[b];
        if (!body->IsActiveAndEnabled()) {
            // Switched off: its overlaps end without a word.
            state.contacts.clear();
            state.touched.clear();
            continue;
        }
        const ColliderShape& shape = body->WorldShape();
        // Alone: in no volume, nothing passed through, no volume near it.
        if (state.contacts.empty() && state.touched.empty() && NoneNear(state, shape.bounds))
            continue;
        const Core& core = body->m_CachedCore;
        for (Contact& contact : state.contacts)
            contact.seen = false;
        const std::size_t firstEntry = m_Events.size();
        const auto touch = [&](Collider* trigger) {
            auto known = std::find_if(state.contacts.begin(), state.contacts.end(),
                                      [&](const Contact& contact) { return contact.trigger == trigger; });
            if (known != state.contacts.end()) {
                known->seen = true;
                return;
            }
            state.contacts.push_back({trigger, true});
            m_Events.push_back({body, trigger, true});
        };
        VisitNearCandidates(state, shape.bounds, [&](const LiveTrigger& live) {
            if (ShapeGeometry::Overlaps(core, live.core))
                touch(live.collider);
        });
        // Passed through during a move and still on.
        for (Collider* trigger : state.touched)
            if (trigger->m_Live)
                touch(trigger);
        state.touched.clear();
        if (m_Events.size() - firstEntry > 1)
            std::sort(m_Events.begin() + static_cast<std::ptrdiff_t>(firstEntry), m_Events.end(), bySlot);
        if (state.contacts.empty())
            continue;
        const std::size_t firstExit = m_Exits.size();
        for (const Contact& contact : state.contacts)
            if (!contact.seen && contact.trigger->m_Live)
                m_Exits.push_back({body, contact.trigger, false});
        if (m_Exits.size() - firstExit > 1)
            std::sort(m_Exits.begin() + static_cast<std::ptrdiff_t>(firstExit), m_Exits.end(), bySlot);
        std::erase_if(state.contacts, [](const Contact& contact) { return !contact.seen; });
    }
    m_Events.insert(m_Events.end(), m_Exits.begin(), m_Exits.end());
    m_Exits.clear();

    const SteppingScope stepping(m_Stepping);
    for (std::size_t i = 0; i < m_Events.size(); ++i)
        Deliver(i);
    m_Events.clear();
}

// --- solids

// A volume's or a solid's copy of its collider's shape with the stamps it was taken at (the core kept with
// the shape, worked out from it when the shape was); true when the shape stands where changes are counted.
template <typename Copy> bool PhysicsWorld::TakeShape(Copy& copy) {
    const Collider& collider = *copy.collider;
    copy.bounds = collider.WorldShape().bounds;
    copy.core = collider.m_CachedCore;
    const Transform& transform = collider.GetTransform();
    copy.transform = &transform;
    copy.place = transform.PlaceStamp();
    copy.turn = transform.TurnStamp();
    copy.turns = collider.Turns();
    return transform.WorldKept();
}

void PhysicsWorld::GatherSolids() {
    bool same = true;
    std::size_t count = 0;
    bool kept = true;
    for (Collider* collider : m_SolidList) {
        if (!collider->IsActiveAndEnabled())
            continue;
        if (count == m_SolidCopies.size()) {
            same = false;
            m_SolidCopies.emplace_back();
        }
        SolidCopy& solid = m_SolidCopies[count++];
        const Bounds was = solid.bounds;
        solid.collider = collider;
        kept = TakeShape(solid) && kept;
        same = same && was.min == solid.bounds.min && was.max == solid.bounds.max;
    }
    if (count != m_SolidCopies.size()) {
        same = false;
        m_SolidCopies.resize(count);
    }
    // The bodies' lists of the solids near them hold while every copy keeps its bounds.
    if (!same)
        ++m_SolidsTaken;
    // A solid whose transform keeps no world values (under a layout rectangle) goes uncounted: then the
    // copies are taken afresh for every move.
    m_SolidsDirty = !kept;
    m_SolidsCounted = m_PlacementChanges;
}

void PhysicsWorld::RefreshSolids() {
    bool same = true;
    bool kept = true;
    for (SolidCopy& solid : m_SolidCopies) {
        const Transform& transform = *solid.transform;
        // A copy taken from kept world values, which a change would have counted.
        if (transform.WorldKept() && transform.PlaceStamp() == solid.place &&
            (!solid.turns || transform.TurnStamp() == solid.turn))
            continue;
        const Bounds was = solid.bounds;
        kept = TakeShape(solid) && kept;
        same = same && was.min == solid.bounds.min && was.max == solid.bounds.max;
    }
    if (!same)
        ++m_SolidsTaken;
    m_SolidsDirty = !kept;
    m_SolidsCounted = m_PlacementChanges;
}

inline bool PhysicsWorld::Registered(const Collider& body) const {
    return body.m_World == this && body.m_BodySlot < m_Bodies.size() && m_Bodies[body.m_BodySlot] == &body;
}

inline void PhysicsWorld::GatherNearSolids(BodyState* state, const Bounds& region) {
    m_Solids.clear();
    const auto within = [](const Bounds& outer, const Bounds& inner) {
        return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
               inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
    };
    if (state && state->solidsTaken == m_SolidsTaken && within(state->solidsReach, region)) {
        for (const std::size_t near : state->nearSolids)
            if (m_SolidCopies[near].bounds.Intersects(region))
                m_Solids.push_back(m_SolidCopies[near].core);
        return;
    }
    // Every solid meeting the region meets the wider box around it, which later moves inside it use.
    const Bounds wider = region.Expanded(NearSolidsMargin);
    // Room for every solid, so a body that later comes among more of them than before allocates nothing.
    m_Solids.reserve(m_SolidCopies.size());
    if (state) {
        state->nearSolids.clear();
        state->nearSolids.reserve(m_SolidCopies.size());
        state->solidsReach = wider;
        state->solidsTaken = m_SolidsTaken;
    }
    for (std::size_t i = 0; i < m_SolidCopies.size(); ++i) {
        const SolidCopy& solid = m_SolidCopies[i];
        if (!solid.bounds.Intersects(wider))
            continue;
        if (state)
            state->nearSolids.push_back(i);
        if (solid.bounds.Intersects(region))
            m_Solids.push_back(solid.core);
    }
}

// --- trigger volumes

void PhysicsWorld::GatherTriggers() {
    // The last step's volumes are live again only when found so below.
    for (const LiveTrigger& live : m_LiveTriggers)
        if (live.collider)
            live.collider->m_Live = false;
    m_LiveTriggers.clear();
    m_TriggersUncounted = false;
    for (Collider* trigger : m_TriggerOrder) {
        trigger->m_Live = trigger->IsActiveAndEnabled();
        if (!trigger->m_Live)
            continue;
        LiveTrigger& live = m_LiveTriggers.emplace_back();
        live.collider = trigger;
        CopyShape(live);
    }
    // Places of the last step's volumes move as others go or come.
    ++m_TriggersTaken;
    SortTriggers();
    m_OrderChanged = false;
    m_TriggersCounted = m_PlacementChanges;
}

void PhysicsWorld::CopyShape(LiveTrigger& live) {
    // As for the solids: a volume under a layout rectangle leaves every step to look at them all.
    const bool kept = TakeShape(live);
    m_TriggersUncounted = m_TriggersUncounted || !kept;
}

void PhysicsWorld::RefreshTriggers() {
    // Only those whose shape may have moved since (worked out again meanwhile, or due to be) are read
    // again.
    // Only a volume that moved or grew along x can change the order, the bins, or its width the wide ones
    // (an item rising into place does none of these).
    m_MovedAlongX.clear();
    // A wide volume moved along y or z only: the box around them follows.
    bool wideMoved = false;
    m_TriggersUncounted = false;
    for (std::size_t i = 0; i < m_LiveTriggers.size(); ++i) {
        LiveTrigger& live = m_LiveTriggers[i];
        const Transform& transform = *live.transform;
        // A copy taken from kept world values, which a change would have counted.
        if (transform.WorldKept() && transform.PlaceStamp() == live.place &&
            (!live.turns || transform.TurnStamp() == live.turn))
            continue;
        const Bounds was = live.bounds;
        CopyShape(live);
        if (live.bounds.min != was.min || live.bounds.max != was.max)
            VolumeMoved(was, live.bounds);
        if (live.bounds.min.x != was.min.x || live.bounds.max.x != was.max.x)
            m_MovedAlongX.push_back({i, was.min.x, was.max.x});
        wideMoved = wideMoved || live.wide;
    }
    if (!m_MovedAlongX.empty())
        FollowMovesAlongX(wideMoved);
    else if (wideMoved)
        GatherWide();
    m_TriggersCounted = m_PlacementChanges;
}

void PhysicsWorld::VolumeMoved(const Bounds& was, const Bounds& now) {
    for (BodyState& state : m_BodyStates)
        if (state.triggersTaken == m_TriggersTaken &&
            (was.Intersects(state.triggersReach) || now.Intersects(state.triggersReach)))
            state.triggersTaken = 0;
}

void PhysicsWorld::FollowMovesAlongX(bool wideMoved) {
    // Only the moved volumes can stand out of order, each with a neighbour; only their bins or widths can
    // have changed.
    bool widths = false, bins = false;
    const std::size_t count = m_LiveTriggers.size();
    for (const MovedAlongX& moved : m_MovedAlongX) {
        const LiveTrigger& live = m_LiveTriggers[moved.place];
        if ((moved.place > 0 && Before(live, m_LiveTriggers[moved.place - 1])) ||
            (moved.place + 1 < count && Before(m_LiveTriggers[moved.place + 1], live))) {
            SortTriggers();
            return;
        }
        const float width = live.bounds.max.x - live.bounds.min.x;
        const float was = moved.maxX - moved.minX;
        widths = widths || (width > WideVolume) != live.wide || (!live.wide && width > m_WidestTrigger) ||
                 (!live.wide && was == m_WidestTrigger && width < was);
        bins = bins || BinOf(live.bounds.min.x) != BinOf(moved.minX);
    }
    if (widths)
        MeasureWidths();
    else if (wideMoved)
        GatherWide();
    if (bins)
        BinTriggers();
}

bool PhysicsWorld::Before(const LiveTrigger& a, const LiveTrigger& b) {
    return a.bounds.min.x < b.bounds.min.x ||
           (a.bounds.min.x == b.bounds.min.x && a.collider->m_Slot < b.collider->m_Slot);
}

void PhysicsWorld::SortTriggers() {
    // Sorted along x, so that a region finds its candidates without visiting every volume; by insertion,
    // as the volumes barely move from one step to the next: each one out of order is carried left past
    // those it goes before. The bodies' lists of places follow any change.
    for (std::size_t i = 1; i < m_LiveTriggers.size(); ++i) {
        if (!Before(m_LiveTriggers[i], m_LiveTriggers[i - 1]))
            continue;
        const LiveTrigger carried = m_LiveTriggers[i];
        std::size_t j = i;
        do {
            m_LiveTriggers[j] = m_LiveTriggers[j - 1];
            --j;
        } while (j > 0 && Before(carried, m_LiveTriggers[j - 1]));
        m_LiveTriggers[j] = carried;
        ++m_TriggersTaken;
    }
    MeasureWidths();
    BinTriggers();
}

void PhysicsWorld::MeasureWidths() {
    m_WidestTrigger = 0.0f;
    for (LiveTrigger& live : m_LiveTriggers) {
        const float width = live.bounds.max.x - live.bounds.min.x;
        live.wide = width > WideVolume;
        if (!live.wide)
            m_WidestTrigger = std::max(m_WidestTrigger, width);
    }
    GatherWide();
}

void PhysicsWorld::GatherWide() {
    m_WideTriggers.clear();
    for (std::size_t i = 0; i < m_LiveTriggers.size(); ++i)
        if (m_LiveTriggers[i].wide) {
            const Bounds& bounds = m_LiveTriggers[i].bounds;
            m_WideReach = m_WideTriggers.empty() ? bounds : m_WideReach.Union(bounds);
            m_WideTriggers.push_back(i);
        }
}

void PhysicsWorld::BinTriggers() {
    const std::size_t count = m_LiveTriggers.size();
    m_BinCount = 1;
    m_BinOrigin = 0.0f;
    m_BinScale = 0.0f;
    if (count > 1) {
        const float left = m_LiveTriggers.front().bounds.min.x, right = m_LiveTriggers.back().bounds.min.x;
        const std::size_t bins = std::min(count, MaxBins);
        const float scale = static_cast<float>(bins) / (right - left);
        // Volumes all at one edge, or edges too far apart or too close for bins: one bin of them all.
        if (right > left && std::isfinite(scale) && scale > 0.0f) {
            m_BinCount = bins;
            m_BinOrigin = left;
            m_BinScale = scale;
        }
    }
    m_BinTop = static_cast<float>(m_BinCount);
    // Bin b starts at the first volume whose bin is b or later.
    std::size_t bin = 0;
    m_BinStart[0] = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (const std::size_t own = BinOf(m_LiveTriggers[i].bounds.min.x); bin < own;)
            m_BinStart[++bin] = i;
    while (bin < m_BinCount)
        m_BinStart[++bin] = count;
}

// --- candidates and events

inline std::size_t PhysicsWorld::FirstCandidate(float minX) const {
    const float from = minX - m_WidestTrigger;
    // Those of earlier bins stand left of it, those of later ones right of it: the first at or right of
    // it is in its own bin, or the next bin's first.
    const std::size_t bin = BinOf(from);
    std::size_t first = m_BinStart[bin];
    const std::size_t end = m_BinStart[bin + 1];
    const auto left = [](const LiveTrigger& live, float x) { return live.bounds.min.x < x; };
    if (end - first > 8)
        return static_cast<std::size_t>(
            std::lower_bound(m_LiveTriggers.begin() + static_cast<std::ptrdiff_t>(first),
                             m_LiveTriggers.begin() + static_cast<std::ptrdiff_t>(end), from, left) -
            m_LiveTriggers.begin());
    while (first < end && left(m_LiveTriggers[first], from))
        ++first;
    return first;
}

template <typename Visit> void PhysicsWorld::VisitCandidates(const Bounds& region, Visit&& visit) const {
    const auto end = m_LiveTriggers.end();
    for (auto live = m_LiveTriggers.begin() + static_cast<std::ptrdiff_t>(FirstCandidate(region.min.x));
         live != end && live->bounds.min.x <= region.max.x; ++live)
        if (!live->wide && live->bounds.Intersects(region))
            visit(*live);
    if (m_WideTriggers.empty() || !m_WideReach.Intersects(region))
        return;
    for (const std::size_t i : m_WideTriggers) {
        const LiveTrigger& live = m_LiveTriggers[i];
        if (live.bounds.min.x > region.max.x)
            break;
        if (live.bounds.Intersects(region))
            visit(live);
    }
}

inline Bounds PhysicsWorld::SweepOf(glm::vec2 from, glm::vec2 to, const Core& core) {
    const float reach = core.radius;
    return {{std::min(from.x, to.x) - reach, core.y0 - reach, std::min(from.y, to.y) - reach},
            {std::max(from.x, to.x) + reach, core.y1 + reach, std::max(from.y, to.y) + reach}};
}

inline bool PhysicsWorld::NoneNear(const BodyState& state, const Bounds& region) const {
    return state.nearTriggers.empty() && state.triggersTaken == m_TriggersTaken &&
           state.triggersReach.Contains(region.min) && state.triggersReach.Contains(region.max);
}

template <typename Visit>
void PhysicsWorld::VisitNearCandidates(BodyState& state, const Bounds& region, Visit&& visit) {
    if (state.triggersTaken != m_TriggersTaken || !state.triggersReach.Contains(region.min) ||
        !state.triggersReach.Contains(region.max)) {
        // Every volume meeting the region meets the wider box around it, which later searches inside it use.
        const Bounds wider = region.Expanded(NearTriggersMargin);
        state.nearTriggers.clear();
        bool fits = true;
        const LiveTrigger* const first = m_LiveTriggers.data();
        VisitCandidates(wider, [&](const LiveTrigger& live) {
            if (state.nearTriggers.size() < state.nearTriggers.capacity())
                state.nearTriggers.push_back(static_cast<std::size_t>(&live - first));
            else
                fits = false;
        });
        // A crowd of volumes past the list's room is searched afresh each time, so nothing allocates.
        if (!fits) {
            state.triggersTaken = 0;
            VisitCandidates(region, visit);
            return;
        }
        state.triggersReach = wider;
        state.triggersTaken = m_TriggersTaken;
    }
    for (const std::size_t near : state.nearTriggers) {
        const LiveTrigger& live = m_LiveTriggers[near];
        if (live.bounds.Intersects(region))
            visit(live);
    }
}

void PhysicsWorld::Deliver(std::size_t event) {
    DeliverSide(event, true);
    DeliverSide(event, false);
}

void PhysicsWorld::DeliverSide(std::size_t index, bool toTrigger) {
    const auto deliverable = [&] {
        const Event& event = m_Events[index];
        return event.body && event.trigger && event.body->IsActiveAndEnabled() &&
               event.trigger->IsActiveAndEnabled();
    };
    if (!deliverable())
        return;
    Collider& owner = toTrigger ? *m_Events[index].trigger : *m_Events[index].body;
    Collider& other = toTrigger ? *m_Events[index].body : *m_Events[index].trigger;
    const bool enter = m_Events[index].enter;
    const GameObject& object = owner.GetGameObject();
    // By index: a handler may add components.
    for (std::size_t c = 0; c < object.Components().size(); ++c) {
        Component& component = *object.Components()[c];
        if (!component.IsActiveAndEnabled() || component.m_Destroying)
            continue;
        if (enter)
            component.OnTriggerEnter(other);
        else
            component.OnTriggerExit(other);
        if (!deliverable())
            return;
    }
}

// --- the mover

CharacterMover::MoveResult PhysicsWorld::MoveBody(CharacterMover& body, glm::vec3 displacement) {
    CharacterMover::MoveResult result;
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z))
        throw Error("The body of '" + body.Name() + "' cannot move by (" + std::to_string(displacement.x) +
                    ", " + std::to_string(displacement.y) + ", " + std::to_string(displacement.z) + ")");
    if (!body.IsActiveAndEnabled())
        return result;
    Transform& transform = body.GetTransform();
    const glm::vec3 start = transform.Position();
    // The body's kept shape, which stays as it is until the body is placed at the end.
    const Core& core = body.WorldCore();
    const float radius = core.radius;
    // The vertical part goes as it is; the body's height span covers where it was and where it goes.
    const float bottom = std::min(core.y0, core.y0 + displacement.y) - radius;
    const float top = std::max(core.y1, core.y1 + displacement.y) + radius;

    if (m_ListsDirty)
        RefreshLists();
    // Only solids within the reach of this move: a slide stays within the move's length of the start.
    const float reach = glm::length(glm::vec2(displacement.x, displacement.z)) + radius +
                        2.0f * CharacterMover::SkinWidth + 0.01f;
    const Bounds region{{core.center.x - reach, bottom, core.center.y - reach},
                        {core.center.x + reach, top, core.center.y + reach}};
    if (m_SolidsDirty)
        GatherSolids();
    else if (m_SolidsCounted != m_PlacementChanges)
        RefreshSolids();
    BodyState* const state = Registered(body) ? &m_BodyStates[body.m_BodySlot] : nullptr;
    GatherNearSolids(state, region);

    const glm::vec2 from = core.center;
    const glm::vec2 remaining{displacement.x, displacement.z};
    glm::vec2 point = from;
    if (!m_Solids.empty()) {
        point = Slide(state, core, remaining, result.hitSides);
    } else if (glm::dot(remaining, remaining) > 1e-14f) {
        // Open ground: the whole way, as a slide's first pass goes when nothing stands in it.
        if (state && !NoneNear(*state, SweepOf(point, point + remaining, core)))
            RecordTouches(state, point, point + remaining, core);
        point += remaining;
    }

    const glm::vec3 end{start.x + (point.x - from.x), start.y + displacement.y, start.z + (point.y - from.y)};
    transform.SetPosition(end);
    body.FollowOwnMove();
    result.moved = end - start;
    body.m_LastBlocked = result.hitSides;
    return result;
}

glm::vec2 PhysicsWorld::Slide(BodyState* state, const Core& core, glm::vec2 remaining, bool& hitSides) {
    const float radius = core.radius;
    const float skin = CharacterMover::SkinWidth;
    glm::vec2 point = core.center;
    const glm::vec2 from = point;
    // Out of anything the body was placed into.
    for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        for (const Core& solid : m_Solids) {
            glm::vec2 normal;
            float depth = 0.0f;
            if (ShapeGeometry::Penetration(point, radius, solid, normal, depth)) {
                point += normal * (depth + skin);
                pushed = true;
                hitSides = true;
            }
        }
        if (!pushed)
            break;
    }
    if (point != from)
        RecordTouches(state, from, point, core);

    glm::vec2 previousNormal{0.0f};
    bool hasPrevious = false;
    for (int pass = 0; pass < 4 && glm::dot(remaining, remaining) > 1e-14f; ++pass) {
        float first = 2.0f;
        glm::vec2 firstNormal{0.0f};
        for (const Core& solid : m_Solids) {
            float t = 0.0f;
            glm::vec2 normal;
            if (ShapeGeometry::CastCircle(point, remaining, radius, solid, t, normal) && t < first) {
                first = t;
                firstNormal = normal;
            }
        }
        if (first > 1.0f) {
            RecordTouches(state, point, point + remaining, core);
            point += remaining;
            break;
        }
        hitSides = true;
        const glm::vec2 stop = point + remaining * first + firstNormal * skin;
        RecordTouches(state, point, stop, core);
        point = stop;
        remaining *= 1.0f - first;
        remaining -= firstNormal * glm::dot(remaining, firstNormal);
        // Into a corner: sliding along the second wall would lead back into the first.
        if (hasPrevious && glm::dot(remaining, previousNormal) < 0.0f)
            remaining = glm::vec2(0.0f);
        previousNormal = firstNormal;
        hasPrevious = true;
    }
    return point;
}

void PhysicsWorld::RecordTouches(BodyState* state, glm::vec2 from, glm::vec2 to, const Core& core) {
    // A body of no world's list (not yet woken, or of another world) keeps no touches.
    if (!state)
        return;
    std::vector<Collider*>& touched = state->touched;
    const Bounds sweep = SweepOf(from, to, core);
    // Volumes active at the last step, found near where that step saw them, tested where they are now;
    // one switched on since is first tested by the next step.
    VisitNearCandidates(*state, sweep, [&](const LiveTrigger& live) {
        Collider* trigger = live.collider;
        if (!trigger || !trigger->IsActiveAndEnabled())
            return;
        if (!ShapeGeometry::SweptOverlaps(core, from, to, trigger->WorldCore()))
            return;
        if (std::find(touched.begin(), touched.end(), trigger) == touched.end())
            touched.push_back(trigger);
    });
}

} // namespace Platform
