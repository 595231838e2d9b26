#include "competition/CompetitionManager.h"

#include "competition/CompetitionPlayer.h"
#include "platform/ui/Canvas.h"

namespace MyGame {

void CompetitionManager::SetNamesConfig(std::shared_ptr<const NamesConfig> config) {
    m_NamesConfig = std::move(config);
}
void CompetitionManager::SetStartLine(StartLine* startLine) {
    (void)startLine;
}
void CompetitionManager::SetStartWall(Platform::Transform* startWall) {
    m_StartWall = Platform::Ref<Platform::Transform>(startWall);
}
void CompetitionManager::SetRoadGenerator(RoadGenerator* roadGenerator) {
    (void)roadGenerator;
}
void CompetitionManager::SetRenderTextures(std::vector<std::shared_ptr<Platform::RenderTexture>> textures) {
    m_RenderTextures = std::move(textures);
}
void CompetitionManager::SetMainCanvas(Platform::Canvas* canvas) {
    m_MainCanvas = Platform::Ref<Platform::Canvas>(canvas);
}
void CompetitionManager::SetUICompetitionMiniMap(UICompetitionMiniMap* miniMap) {
    (void)miniMap;
}
void CompetitionManager::SetUICompetitionResult(UICompetitionResult* result) {
    (void)result;
}
void CompetitionManager::SetUICountdown(UICountdown* countdown) {
    (void)countdown;
}
void CompetitionManager::SetPlayerEnergy(UIPlayerEnergy* energy) {
    (void)energy;
}
void CompetitionManager::SetPlayerDistance(UIPlayerDistance* distance) {
    (void)distance;
}

CompetitionPlayer* CompetitionManager::GetPlayer() const {
    return m_Player.Get();
}
CompetitionPlayerController* CompetitionManager::PlayerController() const {
    return m_PlayerController.Get();
}
GuideArrow* CompetitionManager::GetGuideArrow() const {
    return m_GuideArrow.Get();
}

void CompetitionManager::CollectSpeedItem(CompetitionPlayer&, SpeedItem&) {}
void CompetitionManager::OnPlayerRush(CompetitionPlayer&) {}
void CompetitionManager::OnPlayerJump(CompetitionPlayer&) {}
void CompetitionManager::OnPlayerJumpEnd(CompetitionPlayer&) {}
void CompetitionManager::OnCompetitionFinish() {}
void CompetitionManager::Prepare_Enter() {}
void CompetitionManager::StartCollect_Enter() {}
void CompetitionManager::StartCollect_Update() {}
void CompetitionManager::StartJump_Enter() {}
void CompetitionManager::StartJump_Update() {}
void CompetitionManager::End_Enter() {}
void CompetitionManager::Awake() {}
void CompetitionManager::Start() {}
void CompetitionManager::Update() {}
void CompetitionManager::SetUpPlayer() {}
void CompetitionManager::SetUpOpponents() {}
void CompetitionManager::NameOpponents() {}
void CompetitionManager::Entrance(CompetitionPlayer&) {}
void CompetitionManager::SpawnSpeedItem(glm::vec3, float) {}
void CompetitionManager::UpdateEnergyUI() {}
void CompetitionManager::UpdateDistanceUI() {}
void CompetitionManager::PlaceWidget(Platform::Component&) {}
void CompetitionManager::GuardJumpStage() {}
Platform::Coroutine CompetitionManager::CompetitionEnd() {
    co_return;
}

} // namespace MyGame
