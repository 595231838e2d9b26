#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Bounds.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/world/EngineService.h"

namespace Platform {

class Collider;

// The engine's collision world, reached as engine.Physics(). It knows every collider that has been
// active once (registration order is the order of first activation) and answers two questions: where
// a character mover may go (CharacterMover::Move) and what lies in a box (OverlapBox). Once per frame,
// at the engine's physics point, it tells components about bodies entering and leaving trigger volumes.
//
//   Collider* found[64];
//   const std::size_t count = engine.Physics().OverlapBox(center, {15, 15, 15}, found,
//                                                         LayerTable::Mask(speedItemLayer));
//   for (std::size_t i = 0; i < std::min(count, std::size(found)); ++i) ...
//
// Trigger events, per step:
// - A body (a character mover's collider) enters a trigger volume when it overlaps the volume now, or
//   touched it during a move since the last step, and did not overlap it at the last step. It leaves
//   when it no longer overlaps. Each entry is told once; leaving and coming back is a new entry.
// - Order: bodies in registration order; for each body, the volumes it entered in registration order.
//   So when two racers touch one item in the same frame, the earlier-registered racer is told first.
//   Entries are reported before exits.
// - Each event calls OnTriggerEnter (or OnTriggerExit) on the enabled components of the volume's object,
//   passing the body, then on those of the body's object, passing the volume; components in the order
//   they were added.
// - A collider that is not active and enabled takes part in nothing: it is not found, blocks nothing,
//   enters nothing. When one is switched off its overlaps end without an exit call, and an event of the
//   current step whose collider a previous call switched off is not delivered.
class PhysicsWorld : public EngineService {
public:
    static constexpr int AllLayers = -1;
    enum class Triggers { Include, Ignore };

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Colliders whose shape overlaps the axis-aligned box, on a layer of the mask, in registration
    // order. Returns how many were found; only the first results.size() are written, so a return above
    // the buffer's size means some were left out. Allocates nothing.
    std::size_t OverlapBox(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                           int layerMask = AllLayers, Triggers triggers = Triggers::Include) const;

    // Solid (not trigger, not body) colliders on a layer of the mask, active or not, in registration
    // order. For building derived data such as a walkable area.
    void GetSolids(std::vector<Collider*>& out, int layerMask = AllLayers) const;

    std::size_t ColliderCount() const { return m_Count; }
    // Grows whenever a solid collider goes on or off (destroyed ones go off first): whoever keeps what
    // follows from which solids are on looks at them again only once it moved.
    std::uint64_t SolidSwitches() const { return m_SolidSwitches; }

    // The engine's physics point: refresh shapes, find entries and exits, tell the components.
    void Step();
    void FrameStep(float) override { Step(); }

private:
    friend class Collider;
    friend class CharacterMover;

    struct Contact {
        Collider* trigger = nullptr;
        // Still overlapping at this step.
        bool seen = false;
    };
    struct BodyState {
        std::vector<Contact> contacts;
        // Volumes touched during moves since the last step.
        std::vector<Collider*> touched;
        // The places of the solid copies that met a box around the body when they were last looked
        // through, in registration order: while no copy's bounds changed since, a move inside the box
        // looks at those alone.
        std::vector<std::size_t> nearSolids;
        Bounds solidsReach;
        std::uint64_t solidsTaken = 0;
        // Likewise the places of the live volumes whose bounds met a box around the body when it was last
        // searched: while no volume's bounds changed within it and the volumes kept their places, a
        // region inside the box finds its candidates among those alone.
        std::vector<std::size_t> nearTriggers;
        Bounds triggersReach;
        std::uint64_t triggersTaken = 0;
    };
    struct Event {
        Collider* body = nullptr;
        Collider* trigger = nullptr;
        bool enter = true;
    };

    struct LiveTrigger;
    struct SolidCopy;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    CharacterMover::MoveResult MoveBody(CharacterMover& body, glm::vec3 displacement);
    // A move among the solids near it (m_Solids): out of any it was placed into, then along the
    // displacement, sliding along walls; where the body's centre ends up.
    glm::vec2 Slide(BodyState* state, const ShapeGeometry::Core& core, glm::vec2 remaining, bool& hitSides);
    void Compact();
    // The solid and trigger lists follow registrations, trigger switches and triggers going on or off.
    void RefreshLists();
    // The step's live volumes with their shapes: gathered afresh after the lists changed, or else the
    // last step's, with only the moved ones read again.
    void GatherTriggers();
    // After a counted change (or with volumes whose changes go uncounted).
    void RefreshTriggers();
    // A live volume's copy of its collider's shape as it stands now, noting whether the shape stands
    // where changes are counted.
    void CopyShape(LiveTrigger& live);
    // The active solids' shapes, in registration order, copied for the moves until a counted transform
    // changes or a solid switches.
    void GatherSolids();
    // The same solids, all still on, after a counted change: only those whose transforms changed are
    // copied again.
    void RefreshSolids();
    // A solid's or a live volume's copy of its collider's shape as it stands now; whether the shape stands
    // where changes are counted.
    template <typename Copy> static bool TakeShape(Copy& copy);
    // After the volumes that moved along x since the last step were read again: sorted again, measured
    // again or binned again only where one of them changed the order, the widths or the bins.
    void FollowMovesAlongX(bool wideMoved);
    // Along x, with the wide volumes, the widest of the others and the bins.
    void SortTriggers();
    // In x order; the order of registration among volumes with one left edge.
    static bool Before(const LiveTrigger& a, const LiveTrigger& b);
    // Which volumes are wide, the widest of the others and the wide ones' list.
    void MeasureWidths();
    // The wide volumes in x order and the box they all lie in.
    void GatherWide();
    // The bins along x over the volumes' left edges, after they were sorted.
    void BinTriggers();
    // The bin holding a left edge at x: grows with x, so a volume in an earlier bin than x's stands
    // left of x.
    std::size_t BinOf(float x) const {
        const float cell = (x - m_BinOrigin) * m_BinScale;
        if (!(cell > 0.0f))
            return 0;
        if (cell >= m_BinTop)
            return m_BinCount - 1;
        return static_cast<std::size_t>(cell);
    }
    // The first volume of the last step's list, in x order, that may reach past minX, of those not
    // wide.
    std::size_t FirstCandidate(float minX) const;
    // Calls visit for each volume of the last step's list whose bounds then met the region, each once:
    // the narrow ones in x order, then the wide ones.
    template <typename Visit> void VisitCandidates(const Bounds& region, Visit&& visit) const;
    // The same volumes as VisitCandidates, in the order of the body's list of those near it (taken
    // again around the region when the region leaves it or the list no longer holds).
    template <typename Visit> void VisitNearCandidates(BodyState& state, const Bounds& region, Visit&& visit);
    // The box a body's core sweeps from `from` to `to`.
    static Bounds SweepOf(glm::vec2 from, glm::vec2 to, const ShapeGeometry::Core& core);
    // The body's list of near volumes holds for the region and is empty: no volume meets the region.
    bool NoneNear(const BodyState& state, const Bounds& region) const;
    // A live volume's bounds changed from `was`: the bodies whose lists of near volumes it met before or
    // meets now take their lists again.
    void VolumeMoved(const Bounds& was, const Bounds& now);
    void Deliver(std::size_t event);
    void DeliverSide(std::size_t event, bool toTrigger);
    void RecordTouches(BodyState* state, glm::vec2 from, glm::vec2 to, const ShapeGeometry::Core& core);
    // A body of this world's list, which keeps its state.
    bool Registered(const Collider& body) const;
    // The cores of the solids meeting the region into m_Solids, in registration order, by the body's
    // list of the solids near it where that holds (and then kept for its next moves).
    void GatherNearSolids(BodyState* state, const Bounds& region);
    // How far around a move the solids are listed for the moves after it.
    static constexpr float NearSolidsMargin = 2.0f;
    // How far around a search the live volumes are listed for the searches after it.
    static constexpr float NearTriggersMargin = 0.5f;
    // How many near volumes a body's list holds; past it, its searches look along x every time.
    static constexpr std::size_t NearTriggersRoom = 32;

    // Registration order, with empty slots where colliders went; compacted between steps.
    std::vector<Collider*> m_Colliders;
    std::vector<Collider*> m_Bodies;
    std::vector<BodyState> m_BodyStates;
    std::vector<Event> m_Events;
    std::vector<Event> m_Exits;
    struct LiveTrigger {
        Bounds bounds;
        ShapeGeometry::Core core;
        Collider* collider = nullptr;
        // The collider's transform and its stamps when these were taken, with whether the shape turns
        // with it: while they hold (and the collider keeps its size, whose change refreshes the lists),
        // these are the collider's shape.
        const Transform* transform = nullptr;
        std::uint64_t place = 0;
        std::uint64_t turn = 0;
        bool turns = false;
        // Wider along x than WideVolume: kept out of the x order's reach, so that a few long areas do not
        // widen every search.
        bool wide = false;
    };
    static constexpr float WideVolume = 2.0f;
    // A volume read again at a step, with its left and right edges before.
    struct MovedAlongX {
        std::size_t place = 0;
        float minX = 0.0f;
        float maxX = 0.0f;
    };
    std::vector<MovedAlongX> m_MovedAlongX;
    // Registered solids, active or not, in registration order.
    std::vector<Collider*> m_SolidList;
    // As the lists were last refreshed, the triggers active and enabled: those live at the last step
    // first, in their order along x then, those switched on since after them in registration order.
    // Pooled volumes that are off cost a step nothing.
    std::vector<Collider*> m_TriggerOrder;
    bool m_ListsDirty = false;
    // The lists were refreshed since the last step, which then gathers its volumes afresh from the
    // trigger order; until then the live volumes are the ones to test, each of them still on.
    bool m_OrderChanged = true;
    // Triggers active at the last step, with their shapes then.
    std::vector<LiveTrigger> m_LiveTriggers;
    // Grows whenever the live volumes are gathered again or a sort moves one, which moves their places.
    std::uint64_t m_TriggersTaken = 1;
    // The widest of the volumes that are not wide, and the places of those that are, in x order, with
    // the box around those.
    float m_WidestTrigger = 0.0f;
    std::vector<std::size_t> m_WideTriggers;
    Bounds m_WideReach;
    // The live volumes by their left edges along x, in bins of equal width from the leftmost edge: bin c
    // holds the places m_BinStart[c] up to m_BinStart[c + 1], so a search starts in its own bin rather
    // than searching the whole list. At least one bin, at most one per volume.
    static constexpr std::size_t MaxBins = 256;
    std::array<std::size_t, MaxBins + 1> m_BinStart{};
    std::size_t m_BinCount = 1;
    float m_BinTop = 1.0f;
    float m_BinOrigin = 0.0f;
    float m_BinScale = 0.0f;
    // Every change of the placement of a solid's or a volume's transform (bodies are left out), and of a
    // collider's own size: the copies below stand while it stays where they were taken.
    std::uint64_t m_PlacementChanges = 0;
    std::uint64_t m_TriggersCounted = 0;
    bool m_TriggersUncounted = true;
    struct SolidCopy {
        Bounds bounds;
        ShapeGeometry::Core core;
        // As for the volumes: the collider, its transform and the stamps when the copy was taken.
        const Collider* collider = nullptr;
        const Transform* transform = nullptr;
        std::uint64_t place = 0;
        std::uint64_t turn = 0;
        bool turns = false;
    };
    std::vector<SolidCopy> m_SolidCopies;
    // Grows whenever the copies' bounds change (or their number).
    std::uint64_t m_SolidsTaken = 1;
    std::uint64_t m_SolidsCounted = 0;
    // A solid switched on or off, or the lists changed.
    bool m_SolidsDirty = true;
    std::uint64_t m_SolidSwitches = 0;
    // The solids near one move.
    std::vector<ShapeGeometry::Core> m_Solids;
    std::size_t m_Count = 0;
    bool m_HasHoles = false;
    bool m_Stepping = false;
};

} // namespace Platform
