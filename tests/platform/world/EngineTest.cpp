// The engine's tests, in sections (each opens with a "// ---" line):
//   fixture                   components that record, step, sleep, paint and carry kinds; the engine
//   lifecycle and scenes      order, activation, build scopes, parents, scenes, quitting
//   coroutines and timers     waits on game time and frames, timers due and their order
//   the frame pass            changes within a pass, sleeping components, drawn-only passes, order
//   type lookups              kinds' bits, classes and subclasses, order as components go
//   small parts               the state machine, random ranges
//   frame hooks and services  each hook's step, services that go with their engine

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/StateMachine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/TransformTweens.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

using namespace Platform;

// --- fixture

namespace {

std::vector<std::string>* g_Events = nullptr;

class Recorder : public Component {
public:
    std::string tag = "r";

protected:
    void Awake() override { g_Events->push_back(tag + ".Awake"); }
    void OnEnable() override { g_Events->push_back(tag + ".OnEnable"); }
    void Start() override { g_Events->push_back(tag + ".Start"); }
    void Update(float) override { g_Events->push_back(tag + ".Update"); }
    void OnDisable() override { g_Events->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_Events->push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { g_Events->push_back(tag + ".Quit"); }
};

// Updates as told: a hook runs in its Update; LateUpdate is the class's empty one.
class Stepper : public Component {
public:
    std::string tag = "s";
    std::function<void()> onUpdate;

protected:
    void Start() override { g_Events->push_back(tag + ".Start"); }
    void Update(float) override {
        g_Events->push_back(tag + ".Update");
        if (onUpdate)
            onUpdate();
    }
};

// Leaves the Update pass and comes back when told; its LateUpdate runs all along.
class Sleeper : public Stepper {
public:
    void SetAwake(bool awake) { SetUpdating(awake); }

protected:
    void LateUpdate(float) override { g_Events->push_back(tag + ".LateUpdate"); }
};

// Both passes make only what the renderer reads.
class Painter : public Component {
public:
    Painter() {
        UpdateOnlyWhenDrawn();
        LateUpdateOnlyWhenDrawn();
    }

protected:
    void Start() override { g_Events->push_back("paint.Start"); }
    void Update(float) override { g_Events->push_back("paint.Update"); }
    void LateUpdate(float) override { g_Events->push_back("paint.LateUpdate"); }
};

// The other way round: Update is the empty one.
class LateStepper : public Component {
protected:
    void LateUpdate(float) override { g_Events->push_back("late.LateUpdate"); }
};

// A game's own kind of picture: found by its class, and as the image it is.
class Badge : public Image {};

// A game's own class found on its per-frame paths, with one of the kinds the engine keeps for the game;
// a subclass is found as it, and an unrelated class is not.
class Pickup : public Component {
public:
    Pickup() { MarkKind(ComponentKind::Game3); }
};
class GoldPickup : public Pickup {};
class Unmarked : public Component {};
// More kinds than a component may hold.
class Everything : public Component {
public:
    Everything() {
        MarkKind(ComponentKind::Game0);
        MarkKind(ComponentKind::Game1);
        MarkKind(ComponentKind::Game2);
        MarkKind(ComponentKind::Game3);
    }
};

} // namespace

template <> inline constexpr ComponentKind Platform::ComponentKindOf<Pickup> = ComponentKind::Game3;

namespace {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { g_Events = &events; }
    ~EngineTest() override { g_Events = nullptr; }
    std::vector<std::string> events;
    Engine engine;
};

} // namespace

// --- lifecycle and scenes

TEST_F(EngineTest, LifecycleRunsInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    GameObject& object = engine.CreateObject("A");
    Recorder& recorder = object.AddComponent<Recorder>();
    Ref<Recorder> ref(&recorder);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

    events.clear();
    engine.Destroy(object);
    EXPECT_TRUE(ref); // still there until the end of the frame
    engine.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(EngineTest, ActivationFollowsTheHierarchy) {
    GameObject& parent = engine.CreateObject("Parent");
    GameObject& child = engine.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>().tag = "c";
    events.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"}));
    engine.Step(0.1f);
    EXPECT_EQ(events.size(), 1u); // no Start, no Update while inactive
    parent.SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(EngineTest, ObjectsBuiltInAScopeWakeAfterTheirValuesAreSet) {
    Prefab prefab("Thing", [](Engine&, GameObject& object) {
        object.AddComponent<Recorder>().tag = "built";
        object.SetActive(false);
    });
    GameObject& copy = engine.Instantiate(prefab);
    EXPECT_TRUE(events.empty()); // made inactive: no Awake yet
    copy.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"built.Awake", "built.OnEnable"}));
    EXPECT_EQ(copy.Name(), "Thing");
    // The template itself is inactive and never found.
    prefab.Template(engine);
    std::vector<Recorder*> found;
    engine.FindObjectsOfType(found);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(EngineTest, ReparentingKeepsWorldOrLocalPlacement) {
    GameObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = engine.CreateObject("Child");
    child.GetTransform().SetPosition({1, 2, 3});
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(-9, 2, 3));
    child.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(-9, 2, 3));
    EXPECT_THROW(parent.GetTransform().SetParent(&parent.GetTransform()), Error);
}

TEST_F(EngineTest, LookAtFacesTheTargetAlongPlusZ) {
    Transform& t = engine.CreateObject("Looker").GetTransform();
    t.LookAt({5, 0, 0});
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.Up().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.Right().z, -1.0f, 1e-5f);
}

TEST_F(EngineTest, ScenesLoadOverSeveralFramesAndUnloadWhole) {
    Testing::LogCapture log;
    engine.Scenes().Register("Level",
                             [](Engine& e, Scene&) { e.CreateObject("Content").AddComponent<Recorder>(); });
    auto load = engine.Scenes().LoadSceneAsync("Level");
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->isDone);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(load->isDone);
        engine.Step(1.0f / 60);
    }
    EXPECT_TRUE(load->isDone);
    Scene* level = engine.Scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ObjectCount(), 1u);

    auto unload = engine.Scenes().UnloadSceneAsync("Level");
    ASSERT_TRUE(unload);
    while (!unload->isDone)
        engine.Step(1.0f / 60);
    EXPECT_EQ(engine.Scenes().GetSceneByName("Level"), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "r.OnDestroy"), events.end());

    EXPECT_EQ(engine.Scenes().UnloadSceneAsync("Level"), nullptr);
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(log.Count(Debug::Level::Error), 2);
}

TEST_F(EngineTest, DontDestroyOnLoadSurvivesTheUnload) {
    GameObject* keeper = nullptr;
    engine.Scenes().Register("Level", [&](Engine& e, Scene&) { keeper = &e.CreateObject("Keeper"); });
    auto load = engine.Scenes().LoadSceneAsync("Level");
    while (!load->isDone)
        engine.Step(0.1f);
    Ref<GameObject> ref(keeper);
    engine.DontDestroyOnLoad(*keeper);
    auto unload = engine.Scenes().UnloadSceneAsync("Level");
    while (!unload->isDone)
        engine.Step(0.1f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->GetScene(), &engine.PersistentScene());
}

TEST_F(EngineTest, QuitTellsEveryComponentOnce) {
    engine.CreateObject("A").AddComponent<Recorder>();
    events.clear();
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Quit"}));
}

// --- coroutines and timers

namespace {
struct Waiter : Component {
    std::vector<long long> resumedAt;
    Coroutine Run(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedAt.push_back(Engine::Current().FrameCount());
        co_await NextFrame{};
        resumedAt.push_back(Engine::Current().FrameCount());
    }
};
} // namespace

TEST_F(EngineTest, SequencesWaitGameTimeAndFramesAndStopWithTheirObject) {
    GameObject& object = engine.CreateObject("W");
    Waiter& waiter = object.AddComponent<Waiter>();
    waiter.StartCoroutine(waiter.Run(0.5f));
    for (int i = 0; i < 40; ++i)
        engine.Step(0.25f / 16); // exact binary fractions: 0.5 s is reached at frame 32
    EXPECT_EQ(waiter.resumedAt, (std::vector<long long>{32, 33}));
    EXPECT_EQ(engine.RunningCoroutines(), 0u);

    waiter.StartCoroutine(waiter.Run(1.0f));
    object.SetActive(false);
    EXPECT_EQ(engine.RunningCoroutines(), 1u);
    engine.Step(2.0f);
    EXPECT_EQ(engine.RunningCoroutines(), 0u);
}

TEST_F(EngineTest, TimersFireOnceWhenDueAndDieWithTheirOwner) {
    int fired = 0;
    GameObject& owner = engine.CreateObject("Owner");
    engine.Timers().After(engine.TimeExact(), 0.5f, [&] { ++fired; });
    engine.Timers().After(
        engine.TimeExact(), 0.5f, [&] { fired += 100; }, Ref<Object>(&owner));
    engine.Destroy(owner);
    engine.Step(0.25f);
    EXPECT_EQ(fired, 0);
    engine.Step(0.25f);
    EXPECT_EQ(fired, 1);
    engine.Step(1.0f);
    EXPECT_EQ(fired, 1);
}

// Timers are looked at only from the earliest due time on: a timer made by a callback with no wait still
// waits for the next frame, an earlier one made later is not missed, one without a number for its wait
// fires at the next update, and a dead owner's timer stops counting as pending at once.
TEST_F(EngineTest, TimersFireInTheirFramesWhicheverOrderTheyAreMadeIn) {
    std::vector<std::string> fired;
    TimerService& timers = engine.Timers();
    const auto after = [&](float seconds, std::string name) {
        timers.After(engine.TimeExact(), seconds, [&fired, name] { fired.push_back(name); });
    };
    after(1.0f, "late");
    timers.After(engine.TimeExact(), 0.5f, [&] {
        fired.push_back("half");
        after(0.0f, "chained");
    });
    after(0.25f, "early");
    GameObject& owner = engine.CreateObject("Owner");
    timers.After(
        engine.TimeExact(), 3.0f, [&] { fired.push_back("owned"); }, Ref<Object>(&owner));
    EXPECT_EQ(timers.PendingCount(), 4u);
    engine.Destroy(owner);

    const auto frame = [&](float seconds) {
        fired.clear();
        engine.Step(seconds);
        return fired;
    };
    EXPECT_EQ(frame(0.25f), (std::vector<std::string>{"early"}));
    EXPECT_EQ(timers.PendingCount(), 2u);
    EXPECT_EQ(frame(0.25f), (std::vector<std::string>{"half"}));
    EXPECT_EQ(frame(0.125f), (std::vector<std::string>{"chained"}));
    after(std::numeric_limits<float>::quiet_NaN(), "unmeasured");
    EXPECT_EQ(frame(0.125f), (std::vector<std::string>{"unmeasured"}));
    EXPECT_EQ(frame(0.25f), (std::vector<std::string>{"late"}));
    EXPECT_EQ(frame(5.0f), (std::vector<std::string>{}));
    EXPECT_EQ(timers.PendingCount(), 0u);
}

// --- the frame pass

namespace {
struct Machine {
    enum class States { A, B, C };
    std::vector<std::string> log;
    StateMachine<States, 3> fsm;
    Machine() {
        PLATFORM_BIND_STATE(fsm, this, Machine, A);
        PLATFORM_BIND_STATE(fsm, this, Machine, B);
        PLATFORM_BIND_STATE(fsm, this, Machine, C);
    }
    void A_Enter() { log.push_back("A_Enter"); }
    void A_Exit() { log.push_back("A_Exit"); }
    void B_Enter() {
        log.push_back("B_Enter");
        fsm.ChangeState(States::C);
        log.push_back("B_Enter end");
    }
    void C_Update() { log.push_back("C_Update"); }
};
} // namespace

// The frame pass visits running components in creation order, reading each one's state when it comes to
// it: one switched on earlier in the same pass (and started before) still updates this frame when it
// comes later, one switched off before its turn does not, and one made during the pass waits for its
// Start in the next frame. An empty Update stops being called; the class's LateUpdate still runs.
TEST_F(EngineTest, TheFramePassSeesStateChangesMadeEarlierInTheSamePass) {
    std::vector<Stepper*> steppers;
    for (const char* tag : {"a", "b", "c", "d"}) {
        Stepper& stepper = engine.CreateObject(tag).AddComponent<Stepper>();
        stepper.tag = tag;
        steppers.push_back(&stepper);
    }
    engine.CreateObject("late").AddComponent<LateStepper>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "d.Start", "a.Update",
                                                "b.Update", "c.Update", "d.Update", "late.LateUpdate"}));

    steppers[2]->SetEnabled(false);
    steppers[3]->GetGameObject().SetActive(false);
    // a brings c back (later: it updates this frame) and b switches itself off after its turn; d is off.
    steppers[0]->onUpdate = [&] { steppers[2]->SetEnabled(true); };
    steppers[1]->onUpdate = [&] {
        steppers[1]->SetEnabled(false);
        steppers[0]->SetEnabled(false);
        engine.CreateObject("e").AddComponent<Stepper>().tag = "e";
    };
    events.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "late.LateUpdate"}));

    // e, made last frame, starts first; c switches d on before d's turn.
    steppers[2]->onUpdate = [&] { steppers[3]->GetGameObject().SetActive(true); };
    events.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(events,
              (std::vector<std::string>{"e.Start", "c.Update", "d.Update", "e.Update", "late.LateUpdate"}));

    // Destroyed components leave the pass for good, and so do those of a destroyed object.
    engine.Destroy(*steppers[2]);
    engine.Destroy(steppers[3]->GetGameObject());
    steppers[0]->onUpdate = nullptr;
    steppers[0]->SetEnabled(true);
    events.clear();
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "e.Update", "late.LateUpdate", "a.Update",
                                                "e.Update", "late.LateUpdate"}));
}

// A component out of the Update pass keeps its place: woken before its turn (by an earlier component, or
// between frames) it updates in that frame, woken after its turn in the next one. Switching it off and
// on does not wake it, and its LateUpdate runs regardless.
TEST_F(EngineTest, AComponentOutOfThePassComesBackInItsPlace) {
    std::vector<Sleeper*> sleepers;
    for (const char* tag : {"a", "b", "c"}) {
        Sleeper& sleeper = engine.CreateObject(tag).AddComponent<Sleeper>();
        sleeper.tag = tag;
        sleepers.push_back(&sleeper);
    }
    engine.Step(1.0f / 60);
    const auto frame = [&] {
        events.clear();
        engine.Step(1.0f / 60);
        return events;
    };

    sleepers[1]->SetAwake(false);
    sleepers[1]->SetEnabled(false);
    sleepers[1]->SetEnabled(true);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "c.LateUpdate"}));

    sleepers[2]->onUpdate = [&] { sleepers[1]->SetAwake(true); };
    EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "c.LateUpdate"}));
    sleepers[2]->onUpdate = nullptr;
    EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "c.LateUpdate"}));

    sleepers[2]->SetAwake(false);
    sleepers[0]->onUpdate = [&] {
        sleepers[2]->SetAwake(true);
        sleepers[0]->SetAwake(false);
    };
    EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "c.LateUpdate"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "c.LateUpdate"}));
}

// Work only the renderer reads waits while nobody draws, from the start or from the moment the engine
// is told, and comes back when somebody draws again.
TEST_F(EngineTest, DrawnOnlyPassesWaitWhileNobodyDraws) {
    engine.SetPresenting(false);
    engine.CreateObject("painter").AddComponent<Painter>();
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"paint.Start"}));

    engine.SetPresenting(true);
    events.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"paint.Update", "paint.LateUpdate"}));

    engine.SetPresenting(false);
    events.clear();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(events.empty());
}

// The lists close up only once enough of them is empty, so between the frames in which they do, new
// components follow gaps and components go from places kept across a closing-up. Whatever the mix, each
// frame updates exactly the live components in creation order.
TEST_F(EngineTest, ThePassKeepsCreationOrderAsComponentsComeAndGoInAnyNumbers) {
    std::vector<Stepper*> live;
    int made = 0;
    const auto make = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Stepper& stepper = engine.CreateObject("s").AddComponent<Stepper>();
            stepper.tag = std::to_string(made++);
            live.push_back(&stepper);
        }
    };
    const auto updates = [&] {
        std::vector<std::string> expected;
        for (const Stepper* stepper : live)
            expected.push_back(stepper->tag + ".Update");
        return expected;
    };
    make(40);
    engine.Step(1.0f / 60);
    // Rounds of (made, destroyed every n-th from the first): single losses, a quarter and more at once.
    const std::pair<int, std::size_t> rounds[] = {{0, 39}, {1, 20}, {0, 4}, {3, 2}, {0, 25}, {5, 3}, {0, 1}};
    for (const auto& [count, every] : rounds) {
        std::vector<Stepper*> kept;
        for (std::size_t i = 0; i < live.size(); ++i)
            if (i % every == 0)
                engine.Destroy(live[i]->GetGameObject());
            else
                kept.push_back(live[i]);
        live = kept;
        engine.Step(1.0f / 60);
        make(count);
        events.clear();
        engine.Step(1.0f / 60);
        std::erase_if(events, [](const std::string& event) { return event.ends_with(".Start"); });
        const std::vector<std::string> expected = updates();
        EXPECT_EQ(events, expected) << "after losing every " << every << "-th";
        events.clear();
        engine.Step(1.0f / 60);
        EXPECT_EQ(events, expected) << "after losing every " << every << "-th";
    }
    EXPECT_TRUE(live.empty());
}

// --- type lookups

TEST_F(EngineTest, AGameClassWithAGameKindIsFoundByItsBit) {
    GameObject& plain = engine.CreateObject("Plain");
    Pickup& pickup = plain.AddComponent<Pickup>();
    plain.AddComponent<Unmarked>();
    GameObject& gold = engine.CreateObject("Gold");
    gold.AddComponent<Unmarked>();
    GoldPickup& goldPickup = gold.AddComponent<GoldPickup>();
    GameObject& none = engine.CreateObject("None");
    none.AddComponent<Unmarked>();

    EXPECT_TRUE(pickup.IsKind(ComponentKind::Game3));
    EXPECT_EQ(plain.GetComponent<Pickup>(), &pickup);
    EXPECT_EQ(gold.GetComponent<Pickup>(), &goldPickup);
    EXPECT_EQ(gold.GetComponent<GoldPickup>(), &goldPickup);
    EXPECT_EQ(plain.GetComponent<GoldPickup>(), nullptr);
    EXPECT_EQ(none.GetComponent<Pickup>(), nullptr);
    std::vector<Pickup*> found;
    engine.FindObjectsOfType(found);
    EXPECT_EQ(found, (std::vector<Pickup*>{&pickup, &goldPickup}));
}

// Lookups by class answer for the class and its subclasses only, whether the class has a kind bit (the
// engine's per-frame ones) or not; FindObjectsOfType keeps creation order and drops what has gone.
TEST_F(EngineTest, TypeLookupsFindTheClassAndItsSubclassesOnly) {
    GameObject& first = engine.CreateUIObject("First");
    Image& image = first.AddComponent<Image>();
    Text& text = first.AddComponent<Text>();
    GameObject& second = engine.CreateUIObject("Second");
    Badge& badge = second.AddComponent<Badge>();
    second.AddComponent<CanvasGroup>();
    GameObject& hidden = engine.CreateUIObject("Hidden");
    hidden.AddComponent<Text>();
    hidden.SetActive(false);

    EXPECT_EQ(first.GetComponent<Graphic>(), &image);
    EXPECT_EQ(first.GetComponent<Text>(), &text);
    EXPECT_EQ(first.GetComponent<Image>(), &image);
    EXPECT_EQ(first.GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(first.GetComponent<Badge>(), nullptr);
    EXPECT_EQ(second.GetComponent<Image>(), &badge);
    EXPECT_EQ(second.GetComponent<Badge>(), &badge);
    EXPECT_EQ(second.GetComponent<Text>(), nullptr);

    const auto find = [&]<typename T>(T*) {
        std::vector<T*> found;
        engine.FindObjectsOfType(found);
        return found;
    };
    EXPECT_EQ(find(static_cast<Graphic*>(nullptr)), (std::vector<Graphic*>{&image, &text, &badge}));
    EXPECT_EQ(find(static_cast<Image*>(nullptr)), (std::vector<Image*>{&image, &badge}));
    EXPECT_EQ(find(static_cast<Badge*>(nullptr)), (std::vector<Badge*>{&badge}));

    engine.Destroy(text);
    EXPECT_EQ(first.GetComponent<Text>(), nullptr); // going at once for lookups
    engine.Step(1.0f / 60);
    EXPECT_EQ(find(static_cast<Graphic*>(nullptr)), (std::vector<Graphic*>{&image, &badge}));
    hidden.SetActive(true);
    EXPECT_EQ(find(static_cast<Text*>(nullptr)).size(), 1u);
    // The object's note of the kinds it holds lets a lookup end early; one given a kind again finds it.
    Text& again = first.AddComponent<Text>();
    EXPECT_EQ(first.GetComponent<Text>(), &again);
    EXPECT_EQ(first.GetComponent<CanvasGroup>(), nullptr);
}

// Components leave the registry and the kind lists by the places those keep for them: destroyed a few
// at a time over several frames, with the lists closed up in between, the lookups keep exactly the rest
// in creation order.
TEST_F(EngineTest, LookupsKeepTheRestInOrderAsComponentsGoOverSeveralFrames) {
    std::vector<Graphic*> graphics;
    std::vector<Text*> texts;
    std::vector<Unmarked*> plain;
    for (int i = 0; i < 12; ++i) {
        GameObject& object = engine.CreateUIObject("Item " + std::to_string(i));
        plain.push_back(&object.AddComponent<Unmarked>());
        if (i % 3 == 0) {
            Text& text = object.AddComponent<Text>();
            texts.push_back(&text);
            graphics.push_back(&text);
        } else {
            graphics.push_back(&object.AddComponent<Image>());
        }
    }
    const auto find = [&]<typename T>(T*) {
        std::vector<T*> found;
        engine.FindObjectsOfType(found);
        return found;
    };
    // Each round takes a component, a whole object and one more component from what is left.
    const auto take = [](auto& list, std::size_t at) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    };
    for (int round = 0; round < 3; ++round) {
        Graphic* graphic = graphics[1];
        std::erase(texts, graphic);
        engine.Destroy(*graphic);
        take(graphics, 1);

        GameObject& object = plain[0]->GetGameObject();
        for (std::size_t i = 0; i < graphics.size(); ++i)
            if (&graphics[i]->GetGameObject() == &object) {
                take(graphics, i);
                break;
            }
        std::erase_if(texts, [&](Text* text) { return &text->GetGameObject() == &object; });
        engine.Destroy(object);
        take(plain, 0);

        engine.Destroy(*plain.back());
        take(plain, plain.size() - 1);
        engine.Step(1.0f / 60);
        EXPECT_EQ(find(static_cast<Graphic*>(nullptr)), graphics) << "round " << round;
        EXPECT_EQ(find(static_cast<Text*>(nullptr)), texts) << "round " << round;
        EXPECT_EQ(find(static_cast<Unmarked*>(nullptr)), plain) << "round " << round;
    }
}

TEST_F(EngineTest, AComponentOfMoreKindsThanTheEngineKeepsIsRefused) {
    GameObject& object = engine.CreateObject("Greedy");
    const std::string message = Testing::ThrownMessage([&] { object.AddComponent<Everything>(); });
    EXPECT_NE(message.find("Greedy"), std::string::npos) << message;
    EXPECT_NE(message.find("4 kinds"), std::string::npos) << message;
}

// --- small parts

TEST(StateMachine, BindsHandlersByNameAndNestsChangesFromEnter) {
    Machine m;
    m.fsm.ChangeState(Machine::States::A);
    m.fsm.ChangeState(Machine::States::A);
    m.fsm.ChangeState(Machine::States::B);
    m.fsm.Update();
    EXPECT_EQ(m.log, (std::vector<std::string>{"A_Enter", "A_Exit", "B_Enter", "B_Enter end", "C_Update"}));
    EXPECT_EQ(m.fsm.State(), Machine::States::C);
}

TEST(Random, WholeNumberRangesExcludeTheUpperBound) {
    Random random(42);
    int lowest = 1000, highest = -1000;
    for (int i = 0; i < 20000; ++i) {
        const int v = random.Range(-150, 150);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, -150);
    EXPECT_EQ(highest, 149);
    EXPECT_EQ(random.Range(5, 5), 5);
    Random again(42);
    EXPECT_EQ(Random(7).Next(), Random(7).Next());
}

// --- frame hooks and services

namespace {

// Remembers the step each per-frame hook was given.
class StepRecorder : public Component {
public:
    std::vector<float> updates;
    std::vector<float> lateUpdates;

protected:
    void Update(float deltaSeconds) override { updates.push_back(deltaSeconds); }
    void LateUpdate(float deltaSeconds) override { lateUpdates.push_back(deltaSeconds); }
};

} // namespace

TEST_F(EngineTest, EveryFrameHookReceivesTheStepOfItsFrame) {
    StepRecorder& recorder = engine.CreateObject("Steps").AddComponent<StepRecorder>();
    std::vector<float> hooks;
    engine.AddFrameHook([&hooks](float deltaSeconds) { hooks.push_back(deltaSeconds); });
    float tweened = 0.0f;
    engine.Tweens()
        .Between<float>(0.0f, 1.0f, 1.0f, [&tweened](float v) { tweened = v; })
        .Eased(Ease::Type::Linear);
    engine.Step(0.25f);
    engine.Step(0.5f);
    EXPECT_EQ(recorder.updates, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(recorder.lateUpdates, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(hooks, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(tweened, 0.75f) << "the engine's tweens play the same steps";
}

TEST(EngineServices, BelongToTheirEngineAndGoWithIt) {
    {
        Engine engine;
        GameObject& object = engine.CreateObject("Mover");
        TransformTweens::Move(object.GetTransform(), {1, 2, 3}, 1.0f);
        EXPECT_EQ(engine.Tweens().CountOn(&object.GetTransform()), 1u);
        engine.SetScreenSize(640, 480);
        engine.GetTextMeasure().Set([](std::string_view, float) { return glm::vec2(1, 1); });
    }
    Engine next;
    EXPECT_EQ(next.Tweens().RecordsInUse(), 0u);
    EXPECT_EQ(next.ScreenSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(next.GetTextMeasure().Measure("GO", 10), TextMeasure::Estimate("GO", 10));
    EXPECT_THROW(next.SetScreenSize(0, 720), Error);
}

// The objects of a name are kept from the first ask on, through objects made, renamed and destroyed, in
// every scene.
TEST(EngineObjectsNamed, FollowEveryObjectMadeRenamedAndDestroyed) {
    Engine engine;
    const auto named = [&](std::string_view name) {
        const std::span<GameObject* const> objects = engine.ObjectsNamed(name).value();
        std::vector<GameObject*> sorted(objects.begin(), objects.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    const auto sorted = [](std::vector<GameObject*> objects) {
        std::sort(objects.begin(), objects.end());
        return objects;
    };
    GameObject& before = engine.CreateObject("Next");
    GameObject& kept = engine.CreateUIObject("Next", &before.GetTransform());
    kept.SetActive(false);
    engine.DontDestroyOnLoad(engine.CreateObject("Other"));
    EXPECT_EQ(named("Next"), sorted({&before, &kept}));

    GameObject& after = engine.CreateObject("Next");
    GameObject& renamed = engine.CreateObject("Other");
    renamed.SetName("Next");
    before.SetName("Previous");
    EXPECT_EQ(named("Next"), sorted({&kept, &after, &renamed}));
    EXPECT_EQ(named("Previous"), sorted({&before}));

    engine.Destroy(before); // with its child, at the end of the frame
    EXPECT_EQ(named("Next").size(), 3u);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(named("Next"), sorted({&after, &renamed}));
    EXPECT_TRUE(named("Previous").empty());
    EXPECT_EQ(named("Other").size(), 1u);
}
