#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/Object.h"

namespace Platform {

class Canvas;
class Engine;
class Graphic;
class PointerHandler;
class RectTransform;
class Transform;

// Routes pointers (the mouse and fingers, told apart by id) to the user interface, in screen pixels.
// A pointer hits the topmost element under it that takes hits: canvases by sort order, and within a
// canvas later siblings above earlier ones and children above their parent. Only active elements with
// an enabled graphic that is a raycast target, and whose canvas groups all block raycasts, are hit.
// The hit goes to the nearest pointer handler at or above the element; if that handler is not
// interactable (its own switch or a canvas group up the tree), the press is swallowed, so nothing
// beneath it gets the pointer either. A click is a press and a release over the same handler.
//
// A hit test repeated at the same point while the engine's interface stamp stands still gives the answer
// it gave before without walking the screen again (a tap's press and release ask at one point).
class UIInput {
public:
    static constexpr std::size_t MaxPointers = 10;
    // The pointer that scripted clicks use.
    static constexpr int ScriptedPointerId = -1000;

    explicit UIInput(Engine& engine);

    // Returns whether the user interface took the pointer (it went down on an element that takes hits);
    // if not, the pointer is the world's.
    bool PointerDown(int pointerId, glm::vec2 screenPoint);
    void PointerMove(int pointerId, glm::vec2 screenPoint);
    void PointerUp(int pointerId, glm::vec2 screenPoint);
    // Lets go of every pointer without clicking (the window lost focus, the app went to the background).
    void CancelAll();

    // The topmost graphic that takes hits at the point, or null.
    Graphic* Raycast(glm::vec2 screenPoint);
    // The handler a hit on the graphic goes to, or null.
    static PointerHandler* HandlerFor(const Graphic& hit);

    // The topmost active element whose name ends the path: "Next" or "LevelComplete/Next" (each earlier
    // part names a parent). Null when none matches. The engine's list of the objects of the last part's
    // name (Engine::ObjectsNamed) answers it; the screen is walked only when several of them are shown.
    RectTransform* FindByName(std::string_view path);
    // FindByName for up to MaxSearches paths in one walk of the tree: found[i] is what FindByName(paths[i])
    // gives. The two spans have the same length.
    static constexpr std::size_t MaxSearches = 8;
    void FindByNames(std::span<const std::string_view> paths, std::span<RectTransform*> found);
    // Presses and releases a scripted pointer at the centre of the element the path names, through the
    // same routing as a finger. Returns whether the element's own handler got the click (something on
    // top of it may take it instead, which is logged). Throws when no active element matches.
    bool ClickElement(std::string_view path);
    // The same for the element FindByName(path) has just given.
    bool ClickElement(RectTransform& element, std::string_view path);

private:
    struct Pointer {
        bool used = false;
        int id = 0;
        glm::vec2 pressPosition{0.0f};
        Ref<PointerHandler> pressed;
    };

    // The last hit test's answer, good while the stamp stays.
    struct LastHit {
        std::uint64_t stamp = 0;
        bool valid = false;
        glm::vec2 point{0.0f};
        Graphic* hit = nullptr;
    };

    Pointer* FindPointer(int pointerId);
    void Release(Pointer& pointer, glm::vec2 screenPoint, bool allowClick);

    Engine& m_Engine;
    std::vector<Canvas*> m_Canvases;
    LastHit m_LastHit;
    std::array<Pointer, MaxPointers> m_Pointers;
    Ref<PointerHandler> m_LastClicked;
};

} // namespace Platform
