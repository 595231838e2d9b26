/*
 * Follows trails and characters from their sources to the copies placed in the world. Table text
 * becomes rows keyed by id, character templates become a sorted set that can be searched or drawn
 * from, and DBManager joins both kinds of data when it makes a copy. The parser and the character
 * set are tested by themselves, the joining with a small table in a temporary resource folder.
 * That last test depends on order: the resource root and both configs are set before Init reads
 * the table, and the root is put back right after.
 */
#include "progress/DBManager.h"

#include <array>
#include <map>

#include <gtest/gtest.h>

#include "platform/io/Resources.h"
#include "platform/world/Engine.h"
#include "run/Character.h"
#include "run/Trail.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::CharactersConfig;
using MyGame::DBManager;
using MyGame::TrailData;

// Empty ids mark a case as one to be refused, so a table that is read must list at least one id.
struct TableCase {
    const char* name;
    const char* text;
    std::vector<std::int32_t> ids; // the rows' ids, or empty when the table must be refused
    const char* error = "";        // a part of the refusal's message
};

TEST(DBManagerTest, ReadTrailTableKeepsTheLastRowOfAnIdAndRefusesTablesTheGameCannotPlay) {
    const TableCase cases[] = {
        {"shipped layout", "Id,Name,Level,Income,Price,Speed\n1,A,1,5,0,5.5\n2,B,2,10,330,7\n", {1, 2}},
        {"stray spaces, a note column, other order and case",
         " speed ,#Note, Name,ID ,Income,Price\r\n5.5,x,A,1,5,0\r\n7,y,B,2,10,330\r\n",
         {1, 2}},
        {"rows out of order and an empty line", "Id,Name,Speed\n2,B,7\n\n1,A,5\n", {1, 2}},
        {"duplicate id: the later row wins", "Id,Name,Income,Speed\n1,A,5,1\n2,B,10,1\n2,C,99,1\n", {1, 2}},
        {"a gap in the ids", "Id,Name,Speed\n1,A,5\n3,C,5\n", {}, "id 2 is missing"},
        {"ids that do not start at 1", "Id,Name,Speed\n2,B,5\n3,C,5\n", {}, "id 1 is missing"},
        {"header only", "Id,Name,Level,Income,Price,Speed\n", {}, "holds no trails"},
        {"empty text", "", {}, "GameData/Trails"},
        {"a word for a price", "Id,Name,Price\n1,A,cheap\n", {}, "cheap"},
        {"a price beyond 64 bits", "Id,Name,Price\n1,A,99999999999999999999\n", {}, "99999999999999999999"},
        {"a decimal id", "Id,Name\n1.5,A\n", {}, "1.5"},
        {"an empty number cell", "Id,Name,Speed,Price\n1,A,,5\n", {}, "line 2"},
        // A comma ending the line makes no empty last cell: the short line only warns.
        {"a short line", "Id,Name,Speed,Income\n1,A,5,\n", {1}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        if (c.ids.empty()) {
            const std::string message =
                Testing::ThrownMessage([&] { DBManager::ReadTrailTable(c.text, "GameData/Trails"); });
            // Each refusal has to name both the problem and the table, so whoever edits the table
            // can find the cell.
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
            EXPECT_NE(message.find("GameData/Trails"), std::string::npos) << message;
            continue;
        }
        const std::map<std::int32_t, TrailData> rows = DBManager::ReadTrailTable(c.text, "GameData/Trails");
        std::vector<std::int32_t> ids;
        for (const auto& [id, row] : rows) {
            EXPECT_EQ(row.Id, id);
            ids.push_back(id);
        }
        // The map hands out its keys in ascending order, so rows written as 2, 1 still compare
        // equal to {1, 2}.
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(DBManagerTest, ReadTrailTableFillsEveryFieldByItsColumnName) {
    // The quotes keep the comma inside the name instead of starting a new cell, and the #Note
    // column is skipped. The income of 9,000,000,000 doesn't fit in 32 bits, so a narrower field
    // would fail here.
    const auto rows = DBManager::ReadTrailTable(" speed ,#Note, Name,ID ,Income,Price,Level\n"
                                                "12.25,ignored,\"Trail, Big\",1,9000000000,123,7\n"
                                                "3,x,Late,2,1,1,1\n"
                                                "4,y,Later,2,2,2,2\n",
                                                "GameData/Trails");
    // Three rows but two ids: the second row with id 2 replaces the first, which is why its name
    // is Later.
    ASSERT_EQ(rows.size(), 2u);
    const TrailData& first = rows.at(1);
    EXPECT_EQ(first.Name, "Trail, Big");
    EXPECT_EQ(first.Level, 7);
    EXPECT_EQ(first.Income, 9'000'000'000);
    EXPECT_EQ(first.Price, 123);
    // 12.25 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(first.Speed, 12.25f);
    EXPECT_EQ(rows.at(2).Name, "Later");
}

// Character templates with the given ids, loaded the way the start scene loads them.
CharactersConfig MakeCharacters(Platform::Engine& engine, std::initializer_list<std::int32_t> ids) {
    std::vector<Platform::Prefab> prefabs;
    // Each builder captures its own copy of id, because it runs only after the loop turn that made
    // it has ended.
    for (const std::int32_t id : ids)
        prefabs.emplace_back("Character" + std::to_string(id),
                             [id](Platform::Engine&, Platform::GameObject& root) {
                                 root.AddComponent<MyGame::Character>().SetCharacterId(id);
                             });
    CharactersConfig config;
    config.Load(engine, std::move(prefabs));
    return config;
}

TEST(DBManagerTest, GetRandomIdDrawsEveryOtherIdEquallyAndZeroWhenThereIsNone) {
    Platform::Engine engine;
    // The fixed seed gives the same draws in each run, so the tolerance below can't fail by chance
    // now and then.
    engine.GetRandom().Seed(7);
    const CharactersConfig characters = MakeCharacters(engine, {1, 2, 3, 4, 5, 6, 7, 8});
    constexpr int draws = 70'000;
    // Nine places let ids 1 to 8 serve as indexes directly. The two asserts on the range come
    // before the increment, so a wrong id ends the test instead of writing outside the array.
    std::array<int, 9> counts{};
    for (int i = 0; i < draws; ++i) {
        const std::int32_t id = characters.GetRandomId(3);
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 8);
        ++counts[static_cast<std::size_t>(id)];
    }
    EXPECT_EQ(counts[3], 0);
    // Each of the seven expects 10000 draws; 5 standard deviations is about 450.
    for (const int id : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_NEAR(counts[static_cast<std::size_t>(id)], draws / 7, 450) << "id " << id;

    // Leaving out the only id gives 0, the same answer as an empty set, so a caller must take 0 as
    // no character. Without an argument nothing is left out and 3 is drawn.
    EXPECT_EQ(MakeCharacters(engine, {3}).GetRandomId(3), 0);
    EXPECT_EQ(MakeCharacters(engine, {3}).GetRandomId(), 3);
    EXPECT_EQ(MakeCharacters(engine, {}).GetRandomId(), 0);
}

TEST(DBManagerTest, CharactersAreSortedHighestIdFirstAndLookedUpByIdOrName) {
    Platform::Engine engine;
    const CharactersConfig characters = MakeCharacters(engine, {2, 5, 1});
    std::vector<std::string> order;
    for (const Platform::Prefab& prefab : characters.Prefabs())
        order.push_back(prefab.Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Character5", "Character2", "Character1"}));
    EXPECT_EQ(characters.GetPrefab(2)->Name(), "Character2");
    EXPECT_EQ(characters.GetPrefab(9), nullptr);
    EXPECT_EQ(characters.GetPrefab("Character1")->Name(), "Character1");
    // Looking up a template by name is exact about case, unlike the column names of the trail
    // table.
    EXPECT_EQ(characters.GetPrefab("character1"), nullptr);
}

TEST(DBManagerTest, CopiesAreMadeOnlyForIdsWithARowAndATemplate) {
    // A table whose second row names a template that does not exist.
    const Testing::TempDir resources;
    resources.Write("GameData/Trails.csv", "Id,Name,Income,Speed\n1,Spark,5,6.5\n2,Missing,10,7\n");
    Platform::Resources::SetRoot(resources.Path());
    Platform::Engine engine;
    DBManager& db = engine.CreateObject("DBManager").AddComponent<DBManager>();
    auto trails = std::make_shared<MyGame::TrailsConfig>();
    // A row finds its template by name: Spark matches row 1, and no template is called Missing,
    // the name in row 2.
    trails->Prefabs.emplace_back(
        "Spark", [](Platform::Engine&, Platform::GameObject& root) { root.AddComponent<MyGame::Trail>(); });
    db.SetTrailsConfig(trails);
    db.SetCharactersConfig(std::make_shared<CharactersConfig>(MakeCharacters(engine, {1, 2})));
    EXPECT_EQ(db.InstantiateTrail(1), nullptr) << "before Init the table is empty";
    db.Init();
    // Put back before the first ASSERT that could leave the test early, so later tests find the
    // usual resources. The rows were read in Init and are still there for the checks below.
    Platform::Resources::SetRoot(STREAKLINE_RESOURCE_DIR);

    // Rows are counted, not templates, so the row without a template counts too. An id below the
    // count can therefore still give no trail, and callers have to check for null.
    EXPECT_EQ(db.TrailsCount(), 2);
    const MyGame::Trail* spark = db.InstantiateTrail(1);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetTrailData(), db.FindTrailData(1)) << "a copy shares the table's row";
    // The copy is an object of its own; only the row is shared with the table.
    EXPECT_NE(db.FindTrailPrefab(1), spark);
    EXPECT_EQ(db.InstantiateTrail(2), nullptr);
    EXPECT_EQ(db.FindTrailPrefab(2), nullptr);
    // 0 and 3 lie just outside the table's ids 1 and 2, and a negative id is refused in the same
    // way.
    for (const std::int32_t unknown : {0, 3, -1})
        EXPECT_EQ(db.InstantiateTrail(unknown), nullptr) << unknown;

    EXPECT_EQ(db.CharctersCount(), 2);
    EXPECT_EQ(db.InstantiateCharacter(3), nullptr);
    // Checked for null first, as the next line uses the result of the same call directly. Each
    // call makes another copy.
    ASSERT_NE(db.InstantiateCharacter(2), nullptr);
    EXPECT_EQ(db.InstantiateCharacter(2)->CharacterId(), 2);
    // With 2 the player's, the only other character is 1.
    EXPECT_EQ(db.InstantiateRandomCharacter(2)->CharacterId(), 1);
}

} // namespace
