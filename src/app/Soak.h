#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Session.h"
#include "platform/base/Random.h"

// A long seeded run that plays like a restless player — bursts of taps, purchases, bag visits, races,
// level after level — and checks at every level end that the game still holds together: money never
// negative, the trail level inside the table, the pools not growing without bound, the save readable,
// the process's memory flat.
class Soak {
public:
    // Levels played before the memory baseline is taken.
    static constexpr int WarmLevels = 5;

    struct Result {
        long long frames = 0;
        int levelsCompleted = 0;
        int purchases = 0;
        int bagVisits = 0;
        int races = 0;
        // Resident memory after the first levels, and at the end.
        std::size_t residentStartKb = 0;
        std::size_t residentEndKb = 0;
        std::vector<std::string> violations;
    };

    Soak(Session& session, std::uint64_t seed);
    // Plays for the given seconds of game time.
    const Result& Run(double seconds);
    const Result& GetResult() const { return m_Result; }

    static std::size_t ResidentKb();

private:
    void Act();
    void VisitBag();
    // One frame of the run, counted; false once the run has had all its frames.
    bool StepFrame();
    void CheckInvariants();
    void Violation(std::string what);

    Session& m_Session;
    Platform::Random m_Random;
    Result m_Result;
    double m_TapUntil = 0.0;
    double m_PauseUntil = 0.0;
    double m_NextTapAt = 0.0;
    double m_NextDecisionAt = 0.0;
    int m_LastMapLevel = 0;
    long long m_Frames = 0;
    std::size_t m_PoolCeiling = 0;
    // The road of the level the memory was first measured on, and the longest met since.
    float m_ReferenceRoad = 0.0f;
    float m_LongestRoad = 0.0f;
};
