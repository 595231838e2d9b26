#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {
class RenderTexture;
} // namespace Platform

namespace MyGame {

class CompetitionPlayer;

// The race's final order and its podium: ranks the field by flight distance, films each of the first
// Places racers into its own render texture on its own victory layer for the results screen, and has them
// strike their victory poses. A field of Places racers or fewer has no podium, and the filming also needs
// Places render textures; the ranking happens regardless.
class RacePodium {
public:
    static constexpr std::size_t Places = 3;

    void SetRenderTextures(std::vector<std::shared_ptr<Platform::RenderTexture>> textures) {
        m_RenderTextures = std::move(textures);
    }

    // Sorts by distance, greatest first, keeping the list's order between equal distances, and sets
    // each racer's rank to its place.
    static void RankByDistance(std::vector<CompetitionPlayer*>& players);
    // Films the first Places racers of a ranked list.
    void Film(const std::vector<CompetitionPlayer*>& ranked) const;
    // The first Places racers of a ranked list strike their poses, the winner's first.
    static void Pose(const std::vector<CompetitionPlayer*>& ranked);

private:
    std::vector<std::shared_ptr<Platform::RenderTexture>> m_RenderTextures;
};

} // namespace MyGame
