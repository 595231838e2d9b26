/*
 * Wires the game together and answers its host's questions about it. Boot defines the layers,
 * installs the sounds, registers builders for the two play scenes and then builds the start scene,
 * whose managers the other scenes and the reports reach through their singletons. That order
 * matters: start scene objects look up a layer by name, and the main scene reads its map
 * configuration from the DBManager made there. Summary and Report only read state and cope with
 * managers that do not exist yet, while Suspend, Resume and NotSaved pass the host's events on to
 * the saving code.
 */
#include "content/StreaklineGame.h"

#include <charconv>

#include <fmt/format.h>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "competition/DistanceMarkers.h"
#include "competition/RaceHistory.h"
#include "content/audio/SoundBank.h"
#include "content/layouts/MainHudLayout.h"
#include "content/scenes/CompetitionArena.h"
#include "content/scenes/WorldDressing.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/LevelTemplates.h"
#include "content/templates/TrailTemplates.h"
#include "flow/Autosave.h"
#include "flow/GameMain.h"
#include "flow/SceneLoader.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/LayerTable.h"
#include "progress/Constant.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "progress/GameSettings.h"
#include "run/CameraManager.h"
#include "run/Character.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "services/GameAudio.h"
#include "services/PoolManager.h"
#include "services/Utils.h"
#include "ui/main/UIMain.h"
#include "ui/main/UISaveNotice.h"
#include "ui/main/UIWelcomeBack.h"

namespace MyGame {

namespace {

const char* StateName(GameMain::States state) {
    switch (state) {
    case GameMain::States::Init:
        return "Init";
    case GameMain::States::Loading:
        return "Loading";
    case GameMain::States::Main:
        return "Main";
    case GameMain::States::Competition:
        return "Competition";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks enum switches can still point out a newly added state.
    return "Unknown";
}

// A float as the double its shortest text names, so the report shows 815.8332 as the save does.
double ShortestDouble(float value) {
    // The "{}" format writes the fewest digits that read back as the same float. For 0.1f that is
    // "0.1", which parses to the double 0.1, while a plain cast would give 0.10000000149011612.
    const std::string text = fmt::format("{}", value);
    double result = static_cast<double>(value);
    Platform::ParseFloating(text.data(), text.data() + text.size(), result);
    return result;
}

// Makes the object fill its parent: the anchors sit on the parent's opposite corners and the size
// delta adds nothing to them. The object must carry a RectTransform, since the result of As is
// dereferenced at once; callers here pass objects made by CreateUIObject.
Platform::RectTransform& Stretch(Platform::GameObject& object) {
    Platform::RectTransform& rect = *object.GetTransform().As<Platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// Sort orders used in this file are 50 for pop-ups, 90 for the save notice and 100 for the loading
// screen. Keep them distinct when adding a canvas, so that the stacking stays defined.
Platform::GameObject& MakeCanvas(Platform::Engine& engine, std::string name, int sortOrder) {
    Platform::GameObject& object = engine.CreateUIObject(std::move(name));
    object.AddComponent<Platform::Canvas>().SetSortOrder(sortOrder);
    return object;
}

Platform::GameObject& MakeLoadingScreen(Platform::Engine& engine) {
    Platform::GameObject& canvas = MakeCanvas(engine, "LoadingCanvas", 100);
    Platform::GameObject& cover = engine.CreateUIObject("Cover", &canvas.GetTransform());
    Stretch(cover);
    cover.AddComponent<Platform::Image>().SetColor({0.36f, 0.62f, 0.95f, 1.0f});
    Platform::GameObject& label = engine.CreateUIObject("LoadingText", &canvas.GetTransform());
    Stretch(label);
    Platform::Text& text = label.AddComponent<Platform::Text>();
    text.SetText("Loading...");
    text.SetFontSize(56.0f);
    text.SetOutlineColor({0.1f, 0.2f, 0.4f, 1.0f});
    text.SetRaycastTarget(false);
    // Handed back switched off, so the cover does not hide the game until something activates the
    // canvas.
    canvas.SetActive(false);
    return canvas;
}

// Gives JSON null when there is no history object or it holds no race yet. Both tests come before
// LastRace(), which is asked only once a race is known to exist.
nlohmann::ordered_json LastRaceReport() {
    if (!RaceHistory::HasInstance() || RaceHistory::Instance().RaceCount() == 0)
        return nullptr;
    const RaceHistory& history = RaceHistory::Instance();
    const RaceHistory::Race& race = history.LastRace();
    // Made an array explicitly, because a default JSON value is null and would stay null for a
    // race without racers.
    nlohmann::ordered_json racers = nlohmann::ordered_json::array();
    for (const RaceHistory::Racer& racer : race.racers)
        racers.push_back({{"name", racer.name},
                          {"player", racer.isPlayer},
                          {"rank", racer.rank},
                          {"energy", ShortestDouble(racer.energy)},
                          {"distance", ShortestDouble(racer.distance)}});
    // A braced list whose items are all pairs starting with a string becomes a JSON object, and
    // the ordered type keeps the keys in the order written here.
    return {{"races", history.RaceCount()},
            {"racers", racers},
            {"reward", race.reward},
            {"claimed", race.claimed}};
}

// A dark band at the top of the screen that tells the player when saving fails, over both modes.
void MakeSaveNotice(Platform::Engine& engine, DataManager& data) {
    Platform::GameObject& canvas = MakeCanvas(engine, "NoticeCanvas", 90);
    Platform::GameObject& banner = engine.CreateUIObject("SaveNotice", &canvas.GetTransform());
    Platform::RectTransform& rect = *banner.GetTransform().As<Platform::RectTransform>();
    // Anchors and pivot share the top centre, so the offset of -24 is the gap above the band: at
    // 72 high it covers 24 to 96 units below the top edge.
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -24.0f});
    rect.SetSizeDelta({620.0f, 72.0f});
    Platform::Image& band = banner.AddComponent<Platform::Image>();
    band.SetColor({0.55f, 0.1f, 0.12f, 0.92f});
    band.SetCornerRadius(20.0f);
    // Neither the band nor its label takes raycasts, so touches reach the controls under the
    // notice.
    band.SetRaycastTarget(false);
    Platform::GameObject& label = engine.CreateUIObject("SaveNoticeText", &banner.GetTransform());
    Stretch(label);
    Platform::Text& text = label.AddComponent<Platform::Text>();
    text.SetText(UISaveNotice::Message);
    text.SetFontSize(34.0f);
    text.SetRaycastTarget(false);
    // Sits on the canvas and not on the banner, so that deactivating the banner does not
    // deactivate the component that holds it.
    UISaveNotice& notice = canvas.AddComponent<UISaveNotice>();
    notice.SetDataManager(&data);
    notice.SetBanner(&banner);
}

} // namespace

void StreaklineGame::Boot(Platform::Engine& engine) {
    // Must come before the start scene is built, because the runner's layer is found by this name.
    Platform::LayerTable::Define(8, std::string(Constant::Layer::PlayerLayerName));
    Platform::LayerTable::Define(9, std::string(Constant::Layer::SpeedItemLayerName));
    Platform::LayerTable::Define(10, std::string(Constant::Layer::VictoryLayerName1));
    Platform::LayerTable::Define(11, std::string(Constant::Layer::VictoryLayerName2));
    Platform::LayerTable::Define(12, std::string(Constant::Layer::VictoryLayerName3));
    // The sounds are made now, and the player's switches read before anything can be heard.
    GameAudio::SetBank(&SoundBank::Install);
    SoundBank::Install(engine.Audio());
    GameSettings::Apply(engine.Audio());
    // Registering only stores the builder; the scene's objects are made when the builder is called
    // with an engine.
    engine.Scenes().Register("Main", [](Platform::Engine& e, Platform::Scene&) { BuildMainScene(e); });
    engine.Scenes().Register("Competition",
                             [](Platform::Engine& e, Platform::Scene&) { BuildCompetitionScene(e); });
    {
        // The braces end the build scope as soon as the start scene is complete, before the code
        // below runs.
        Platform::Engine::BuildScope build(engine, &engine.StartScene());
        BuildStartScene(engine);
    }
    // Has to follow BuildStartScene, which creates the DataManager. When no value was set, the
    // manager is left as it is.
    if (m_AwayAtStart)
        DataManager::Instance().SetAwayAtStart(*m_AwayAtStart);
}

std::string StreaklineGame::Summary() const {
    if (!Player::HasInstance() || !Player::Instance().HasPlayerData())
        return "No progress loaded";
    const PlayerData& record = Player::Instance().GetPlayerData();
    // Null both without a MapManager and without a current map; the total length then prints as
    // 0.0.
    const GameMap* map = MapManager::HasInstance() ? MapManager::Instance().CurrentMap() : nullptr;
    return fmt::format("Map level {}, distance {:.1f} of {:.1f}, trail level {}, money {}", record.MapLevel(),
                       record.LevelDistance(), map ? map->TotalLength() : 0.0f, record.TrailLevel(),
                       Utils::FormatGameNumberString(record.Money()));
}

// Builds the report from whichever managers exist. "progress" and "lastRace" are present even when
// null, so a reader can count on those keys, whereas "welcomeBack" can be missing. The frame count
// and game time come from the current engine, so one must exist when this is called.
nlohmann::ordered_json StreaklineGame::Report() const {
    nlohmann::ordered_json report;
    const GameMain* game = GameMain::Existing();
    report["state"] = game && game->HasState() ? StateName(game->State()) : "None";
    if (Player::HasInstance() && Player::Instance().HasPlayerData()) {
        const PlayerData& record = Player::Instance().GetPlayerData();
        report["progress"] = {{"MapLevel", record.MapLevel()},
                              {"LevelDistance", ShortestDouble(record.LevelDistance())},
                              {"TrailLevel", record.TrailLevel()},
                              {"SelectedTrail", record.SeletedTrailId()},
                              {"CharacterLevel", record.CharacterLevel()},
                              {"SelectedCharacter", record.SeletedCharacter()},
                              {"Money", record.Money()}};
    } else {
        report["progress"] = nullptr;
    }
    report["lastRace"] = LastRaceReport();
    // Only a run that paid for time away says so, so any other run's report stays as it was.
    if (DataManager::HasInstance() && DataManager::Instance().AwayCollections() > 0)
        report["welcomeBack"] = {{"collected", DataManager::Instance().AwayCollections()},
                                 {"money", DataManager::Instance().AwayMoney()}};
    // The amount the HUD displays, reported apart from the record's own Money; it is 0 when there
    // is no main UI.
    report["moneyShown"] = UIMain::HasInstance() ? UIMain::Instance().ShownMoney() : 0;
    report["frames"] = Platform::Engine::Current().FrameCount();
    report["gameTime"] = ShortestDouble(Platform::Engine::Current().Time());
    return report;
}

void StreaklineGame::Suspend() {
    // Progress is kept only when both the game and the DataManager exist, so a suspend that
    // arrives before the start scene is built does nothing.
    if (GameMain* game = GameMain::Existing(); game && DataManager::HasInstance())
        game->KeepProgress();
}

void StreaklineGame::Resume() {
    if (!DataManager::HasInstance())
        return;
    // The return is noted before the panel is asked whether to show, and it is noted even when no
    // panel exists.
    DataManager::Instance().NoteReturn();
    if (UIWelcomeBack* panel = UIWelcomeBack::Existing())
        panel->ShowIfEarned();
}

std::string StreaklineGame::NotSaved() const {
    if (!DataManager::HasInstance())
        return {};
    // Saves are finished first, so the answer is read after they are done and not while one is
    // still under way.
    DataManager::Instance().FinishSaves();
    return DataManager::Instance().NotSaved();
}

void StreaklineGame::BuildStartScene(Platform::Engine& engine) {
    // The catalogue, with its template lists.
    auto trails = std::make_shared<TrailsConfig>();
    trails->Prefabs = MakeTrailPrefabs();
    auto characters = std::make_shared<CharactersConfig>();
    characters->Load(engine, MakeCharacterPrefabs());
    DBManager& db = engine.CreateObject("DBManager").AddComponent<DBManager>();
    db.SetTrailsConfig(trails);
    db.SetCharactersConfig(characters);
    // A new map configuration for each game, though the road paths inside it are shared across
    // games.
    db.SetMapConfig(LevelTemplates::MakeMapConfig());

    // Pop-ups float over the HUD of either mode, so their canvas lives here.
    Platform::GameObject& popups = MakeCanvas(engine, "PopupCanvas", 50);
    PoolManager& pools = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
    // Each row gives a pool name, a prefab, a count and a parent. Rows hold the prefab's address,
    // so the accessors must return references to objects that outlive the pools. Only the money
    // pop-up names a parent; the other rows pass an empty reference.
    pools.SetEntityGroups({
        {"AddMoneyUI", &EffectTemplates::AddMoneyUI(), 16,
         Platform::Ref<Platform::Transform>(&popups.GetTransform())},
        {"SpeedItem", &EffectTemplates::SpeedItem(), SpeedItemCapacity, {}},
        {"DistanceText", &EffectTemplates::DistanceText(), DistanceMarkers::MarkerCount, {}},
        {"MysticExplosion", &EffectTemplates::MysticExplosion(), 8, {}},
        {"Confetti", &EffectTemplates::Confetti(), 4, {}},
        {"SpeedLine", &EffectTemplates::RaceSpeedLines(), 2, {}},
        {"PickupPop", &EffectTemplates::PickupPop(), PickupPopCapacity, {}},
    });

    Platform::GameObject& runnerObject = engine.CreateObject("Player");
    runnerObject.SetLayer(Platform::LayerTable::NameToLayer(Constant::Layer::PlayerLayerName));
    Player& runner = runnerObject.AddComponent<Player>();
    Platform::GameObject& speedLine =
        engine.Instantiate(EffectTemplates::SpeedLine(), &runnerObject.GetTransform());
    speedLine.GetTransform().SetLocalPosition({0.0f, 0.6f, 1.5f});
    // The speed line starts switched off in its own right, so activating the runner does not show
    // it.
    speedLine.SetActive(false);
    runner.SetSpeedLine(&speedLine);
    runnerObject.SetActive(false);

    GameMain& game = engine.CreateObject("GameMain").AddComponent<GameMain>();
    GameMain::SetInstance(&game);
    game.SetPlayer(&runner);
    game.SetLoadingCanvas(&MakeLoadingScreen(engine));
    engine.CreateObject("Autosave").AddComponent<Autosave>().SetGame(&game);
    engine.CreateObject("SceneLoader").AddComponent<SceneLoader>();
    // The DataManager is created as an argument, so it exists before the notice takes its address.
    // Boot also relies on it being made here.
    MakeSaveNotice(engine, engine.CreateObject("DataManager").AddComponent<DataManager>());
    engine.CreateObject("RaceHistory").AddComponent<RaceHistory>();
}

void StreaklineGame::BuildMainScene(Platform::Engine& engine) {
    // Needs the start scene's DBManager, already given its map configuration.
    engine.CreateObject("MapManager")
        .AddComponent<MapManager>()
        .SetMapConfig(DBManager::Instance().GetMapConfig());
    WorldDressing::Build(engine);

    Platform::GameObject& cameraObject = engine.CreateObject("Main Camera");
    Platform::Camera& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.fieldOfView = 45.0f;
    Platform::GameObject& rigObject = engine.CreateObject("Virtual Camera");
    Platform::CameraRig& rig = rigObject.AddComponent<Platform::CameraRig>();
    rig.SetOutput(&camera);
    // Matches the angle set on the camera itself; change the two together so that the rig and its
    // output agree.
    rig.SetFieldOfView(45.0f);
    rig.SetFollowOffset(CameraManager::RunFollowOffset);
    rig.SetCameraOffset(CameraManager::RunCameraOffset);
    CameraManager& cameras = engine.CreateObject("CameraManager").AddComponent<CameraManager>();
    cameras.MainCamera = &camera;
    cameras.SetVirtualCamera(&rig);

    MainHudLayout::Build(engine);
}

void StreaklineGame::BuildCompetitionScene(Platform::Engine& engine) {
    CompetitionArena::Build(engine);
}

} // namespace MyGame
