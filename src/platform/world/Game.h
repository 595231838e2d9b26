#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

class Engine;

// What the engine's front end knows of a game: how to bring it up in an engine, and how to describe
// where the player stands when the program ends.
class Game {
public:
    virtual ~Game() = default;

    // The game's name: the title of its window and the name of its data folder.
    virtual std::string Name() const = 0;

    // Names the layers, registers the content scenes and builds the start scene.
    virtual void Boot(Engine& engine) = 0;
    // One line for the terminal when the program ends.
    virtual std::string Summary() const = 0;
    // The final state as JSON, for tools and tests.
    virtual nlohmann::ordered_json Report() const = 0;
    // The program is about to be suspended or may be killed without warning: keep the player's progress
    // now, without quitting.
    virtual void Suspend() {}
    // The program is back from the background after a Suspend.
    virtual void Resume() {}
    // What the player would lose if the program ended now, for its last line; empty when everything the
    // game keeps reached storage. Waits for writes still under way.
    virtual std::string NotSaved() const { return {}; }
};

} // namespace Platform
