#include "app/Soak.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "app/RaceAutopilot.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/io/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "progress/Constant.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "services/PoolManager.h"
#include "ui/main/UIMain.h"

namespace {

constexpr const char* EntityNames[] = {"AddMoneyUI",      "SpeedItem", "DistanceText",
                                       "MysticExplosion", "Confetti",  "SpeedLine"};

std::size_t TotalPoolCopies() {
    if (!MyGame::PoolManager::HasInstance())
        return 0;
    std::size_t total = 0;
    for (const char* name : EntityNames)
        if (const auto* pool = MyGame::PoolManager::Instance().FindPool(name))
            total += pool->Count();
    return total;
}

// A little slack for the allocator. AddressSanitizer keeps freed blocks in quarantine (256 MiB by
// default) before reusing them, so there every race scene loaded and unloaded adds to the resident size
// until the quarantine is full: the slack covers it.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t MemorySlackKb = (8 + 256) * 1024;
#else
constexpr std::size_t MemorySlackKb = 8 * 1024;
#endif
// A longer road holds more: its path and its meshes take about 1.1 KiB per unit of length, measured from
// soaks started on short and on long roads. The allowance doubles it.
constexpr float RoadKbPerUnit = 2.0f;

} // namespace

Soak::Soak(Session& session, std::uint64_t seed) : m_Session(session), m_Random(seed) {}

const Soak::Result& Soak::Run(double seconds) {
    Platform::Engine& engine = m_Session.Engine();
    // Rounded as the plain headless run rounds: a float step does not divide a whole second exactly.
    m_Frames = std::llround(seconds / Session::FrameSeconds);
    while (m_Result.frames < m_Frames) {
        Act();
        if (!StepFrame())
            break;
        if (MyGame::Player::HasInstance() && MyGame::Player::Instance().HasPlayerData()) {
            const int level = MyGame::Player::Instance().GetPlayerData().MapLevel();
            if (m_LastMapLevel != 0 && level != m_LastMapLevel) {
                ++m_Result.levelsCompleted;
                CheckInvariants();
            }
            m_LastMapLevel = level;
        }
        if (engine.QuitRequested())
            break;
    }
    CheckInvariants();
    m_Result.residentEndKb = ResidentKb();
    return m_Result;
}

std::size_t Soak::ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void Soak::Act() {
    const double now = m_Session.Engine().TimeExact();
    // Taps come in bursts of a few seconds at 3 to 8 a second, with pauses between.
    if (now >= m_TapUntil && now >= m_PauseUntil) {
        if (m_Random.Range(0, 2) == 0)
            m_TapUntil = now + m_Random.Range(2.0f, 12.0f);
        else
            m_PauseUntil = now + m_Random.Range(1.0f, 8.0f);
    }
    if (now < m_TapUntil && now >= m_NextTapAt) {
        // A finger on the open middle of the screen: the background takes it unless a panel lies there.
        const glm::ivec2 screen = m_Session.Engine().ScreenSize();
        const glm::vec2 point(static_cast<float>(screen.x) * m_Random.Range(0.3f, 0.7f),
                              static_cast<float>(screen.y) * m_Random.Range(0.4f, 0.6f));
        m_Session.Input().PointerDown(0, point);
        m_Session.Input().PointerUp(0, point);
        m_NextTapAt = now + 1.0 / m_Random.Range(3.0f, 8.0f);
    }
    // In a race the player steers for the items and the track, and claims the reward when it shows.
    if (glm::vec2 axes; RaceAutopilot::Steer(axes))
        if (Platform::OnScreenJoystick* stick = Platform::OnScreenControls::FindJoystick("Joystick"))
            stick->SetAxes(axes);
    if (now < m_NextDecisionAt)
        return;
    m_Session.ClickIfShown("ClaimButton");
    m_NextDecisionAt = now + m_Random.Range(0.5f, 3.0f);
    // A bag left open when the level ends lies over the level-complete screen: close it first.
    if (MyGame::UIMain::HasInstance() && MyGame::UIMain::Instance().LevelCompleteShown() &&
        m_Session.ClickIfShown("BagCloseButton"))
        return;
    m_Session.ClickIfShown("NextButton");
    const int choice = m_Random.Range(0, 100);
    if (choice < 40 && m_Session.ClickIfShown("NextTrailBuyButton"))
        ++m_Result.purchases;
    else if (choice >= 40 && choice < 48)
        VisitBag();
    else if (choice == 99 && m_Session.ClickIfShown("CompetitionButton"))
        ++m_Result.races;
}

// Opens the bag, wanders through both tabs choosing and buying, and closes it, a frame between clicks.
void Soak::VisitBag() {
    if (!m_Session.ClickIfShown("BagButton"))
        return;
    ++m_Result.bagVisits;
    if (!StepFrame())
        return;
    const int clicks = m_Random.Range(1, 6);
    for (int i = 0; i < clicks; ++i) {
        std::string name;
        switch (m_Random.Range(0, 5)) {
        case 0:
            name = "BagTabTrails";
            break;
        case 1:
            name = "BagTabCharacters";
            break;
        case 2:
            name = fmt::format("CharacterItem{}", m_Random.Range(1, 9));
            break;
        case 3:
            name = fmt::format("TrailItem{}/BuyButton", m_Random.Range(1, 17));
            break;
        default:
            name = fmt::format("TrailItem{}", m_Random.Range(1, 17));
            break;
        }
        m_Session.ClickIfShown(name);
        if (!StepFrame())
            return;
    }
    m_Session.ClickIfShown("BagCloseButton");
}

bool Soak::StepFrame() {
    if (m_Result.frames >= m_Frames)
        return false;
    m_Session.Step();
    ++m_Result.frames;
    return true;
}

void Soak::CheckInvariants() {
    if (MyGame::Player::HasInstance() && MyGame::Player::Instance().HasPlayerData()) {
        const MyGame::PlayerData& record = MyGame::Player::Instance().GetPlayerData();
        if (record.Money() < 0)
            Violation(fmt::format("money is negative: {}", record.Money()));
        const int trails = MyGame::DBManager::Instance().TrailsCount();
        if (record.TrailLevel() < 1 || record.TrailLevel() > trails)
            Violation(fmt::format("trail level {} is outside the table of {}", record.TrailLevel(), trails));
    }
    // After the first level the pools have met the busiest moments of play; they may not keep growing.
    const std::size_t copies = TotalPoolCopies();
    if (m_PoolCeiling == 0 && m_Result.levelsCompleted >= 1)
        m_PoolCeiling = copies + 16;
    else if (m_PoolCeiling != 0 && copies > m_PoolCeiling)
        Violation(fmt::format("the pools grew to {} copies, past {}", copies, m_PoolCeiling));

    try {
        const auto reader = Platform::SaveStore::OpenReader(MyGame::DataManager::FileName);
        for (const std::string_view key : MyGame::Constant::SaveKey::All)
            if (!reader.HasKey(key))
                Violation(fmt::format("the save lacks '{}'", key));
    } catch (const Platform::Error& error) {
        Violation(std::string("the save cannot be read: ") + error.what());
    }

    // Memory stays flat once every screen has been built (the bag's items on its first opening, the
    // level-complete pictures): nothing that grows with the hours but what the longer roads of later
    // levels hold.
    const std::size_t resident = ResidentKb();
    const MyGame::GameMap* map =
        MyGame::MapManager::HasInstance() ? MyGame::MapManager::Instance().CurrentMap() : nullptr;
    m_LongestRoad = std::max(m_LongestRoad, map ? map->TotalLength() : 0.0f);
    const auto roadAllowanceKb =
        static_cast<std::size_t>(RoadKbPerUnit * std::max(0.0f, m_LongestRoad - m_ReferenceRoad));
    if (m_Result.residentStartKb == 0 && m_Result.levelsCompleted >= WarmLevels) {
        m_Result.residentStartKb = resident;
        m_ReferenceRoad = m_LongestRoad;
    } else if (m_Result.residentStartKb != 0 &&
               resident > m_Result.residentStartKb + MemorySlackKb + roadAllowanceKb)
        Violation(
            fmt::format("resident memory grew from {} KiB to {} KiB", m_Result.residentStartKb, resident));
}

void Soak::Violation(std::string what) {
    if (m_Result.violations.size() < 32)
        m_Result.violations.push_back(fmt::format("at {:.1f} s: {}", m_Session.Engine().TimeExact(), what));
}
