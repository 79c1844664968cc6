// Programmer errors: each misuse writes one line naming the call that was meant and changes
// nothing; a deferred destroy of one's own object stays an ordinary call.
#include "platform/core/programmer_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace engine;

namespace {
// Overrides no hook, so it only carries timers and routines in the misuse cases below. Its type
// name is part of the expected log lines ("Host on 'other': ..."), so renaming it means changing
// those texts.
class Host : public Component {};

enum class Hook { Start, Update, LateUpdate, Timer };

// Destroys its own object (or its parent) once, from the chosen hook, then writes to itself:
// freed memory there is what the sanitizer build would catch.
class SelfDestroyer : public Component {
  public:
    Hook in = Hook::Update;
    bool immediate = true;
    bool parent = false;
    bool done = false;
    int updates = 0;
    void Awake() override {
        // Awake runs inside AddComponent, before the test has set the fields. That is fine because
        // the lambda compares the hook only when the timer fires. The delay of 0 lets it fire
        // within the single frame each case runs.
        InvokeRepeating([this] { Act(Hook::Timer); }, 0.f, 1.f);
    }
    void Start() override { Act(Hook::Start); }
    void Update() override {
        // Counted before Act, so the frame with the refused destroy counts too: one frame gives 1,
        // the second gives 2.
        ++updates;
        Act(Hook::Update);
    }
    void LateUpdate() override { Act(Hook::LateUpdate); }

  private:
    void Act(Hook h) {
        // Each hook calls in here and only the chosen one goes on. The done flag limits it to one
        // attempt, so the extra frame run after a refusal does not ask again.
        if (h != in || done) return;
        GameObject* target = parent ? gameObject().Parent() : &gameObject();
        if (immediate)
            gameObject().scene()->DestroyImmediate(target);
        else
            Scene::Destroy(target);
        // This write must come after the destroy call: it touches the component's own memory,
        // which would be gone had the object been freed at once.
        done = true;
    }
};

// Never finishes by itself. The caller owns the counter, so no step may run after the counter has
// gone out of scope.
FrameRoutine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}
}  // namespace

// Runs each case in an engine of its own for one frame. Immediate destroys must leave the object
// alive with one error line, deferred ones must remove it silently.
TEST(ProgrammerError, AnImmediateDestroyFromTheObjectsOwnHooksIsRefusedAndADeferredOneIsNot) {
    struct Case {
        const char* name;
        Hook in;
        bool immediate;
        bool parent;  // the hook's object is a child of the destroyed one
    };
    // The line names the object to be destroyed, not the caller, so it says 'house' even when the
    // component sits on the child 'door'.
    const std::string refused =
        "Programmer error: Scene::DestroyImmediate of 'house' from inside its own hooks; call "
        "Scene::Destroy instead, which removes it at the end of the frame";
    for (Case c : {Case{"immediate from Start", Hook::Start, true, false},
                   Case{"immediate from Update", Hook::Update, true, false},
                   Case{"immediate from LateUpdate", Hook::LateUpdate, true, false},
                   Case{"immediate from its timer", Hook::Timer, true, false},
                   Case{"immediate of the parent from a child's Update", Hook::Update, true, true},
                   Case{"deferred from Update", Hook::Update, false, false},
                   Case{"deferred from its timer", Hook::Timer, false, false},
                   Case{"deferred of the parent from a child's Update", Hook::Update, false, true}}) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject* house = e.scene().CreateObject("house");
        GameObject* holder = c.parent ? e.scene().CreateObject("door", &house->transform()) : house;
        auto* d = holder->AddComponent<SelfDestroyer>();
        // Set after AddComponent, yet in time for every hook used here: Start, Update, LateUpdate
        // and the timer first run in the frame below.
        d->in = c.in;
        d->immediate = c.immediate;
        d->parent = c.parent;
        // Refs read as none once their object is destroyed, which the raw pointers house and d
        // cannot show.
        Ref<GameObject> kept(house);
        Ref<SelfDestroyer> destroyer(d);
        LogCapture cap;
        e.RunFrame();
        if (c.immediate) {
            EXPECT_EQ(cap.Count(refused), 1);
            EXPECT_EQ(cap.ErrorCount(), 1);
            ASSERT_TRUE(kept) << "refused: the object stays";
            ASSERT_TRUE(destroyer);
            e.RunFrame();
            EXPECT_EQ(destroyer->updates, 2) << "its hooks go on";
        } else {
            EXPECT_EQ(cap.ErrorCount(), 0);
            EXPECT_FALSE(kept) << "removed at the end of the frame";
        }
    }
}

namespace {
enum class When {
    Awake,
    OnEnable,
    OnDisable,
    OnDestroy,
    Pause,
    Quit,
    RoutineStep,
    OwnListener,
    BoundOperation
};

// Destroys its own object (or its parent) at once from the chosen hook, listener or routine
// step, then writes to itself: freed memory there is what the sanitizer build catches.
class Doomed : public Component {
  public:
    // Static because Awake and OnEnable already run inside AddComponent, before a caller holds an
    // instance to configure. The settings are therefore shared by all Doomed components and carry
    // over from case to case unless set again.
    static inline When when = When::Awake;
    static inline bool parent = false;
    ListenerEvent<> poked;
    // Set once the destroy call has returned, which shows that the code ran on. While true it also
    // blocks Act, and the test uses that to keep the component quiet during its first frame.
    bool after = false;
    void Awake() override { Act(When::Awake); }
    void OnEnable() override { Act(When::OnEnable); }
    void OnDisable() override { Act(When::OnDisable); }
    void OnDestroy() override { Act(When::OnDestroy); }
    void OnApplicationPause(bool) override { Act(When::Pause); }
    void OnApplicationQuit() override { Act(When::Quit); }
    void Boom() { Act(When::BoundOperation); }
    void Act(When w) {
        if (w != when || after) return;
        gameObject().scene()->DestroyImmediate(parent ? gameObject().Parent() : &gameObject());
        after = true;
    }
    static void Reflect(TypeBuilder<Doomed>& t) {
        // The operation's name is what the persistent call further down uses to reach Boom, so the
        // two strings must match.
        t.Operation("Boom", &Doomed::Boom).Event("poked", &Doomed::poked);
    }
};
TINTTOWN_COMPONENT(Doomed);

// The first wait moves the destroy out of StartRoutine and into a step run by the frame. The last
// one makes the routine suspend again after the refused call, so its own state must still exist.
FrameRoutine StepThenDestroy(Doomed* d) {
    co_await NextFrame{};
    d->Act(When::RoutineStep);
    co_await NextFrame{};
}
}  // namespace

TEST(ProgrammerError, AnImmediateDestroyFromAnyHookListenerOrRoutineStepOfTheObjectIsRefused) {
    struct Case {
        const char* name;
        When when;
        bool parent;
        // Makes the component's chosen code run (its object made and frame-started before).
        std::function<void(Engine&, GameObject& house, Doomed*& d)> run;
    };
    // Takes d by reference so that the test sees the new component. The hook under test fires
    // within AddComponent itself, before d is assigned.
    auto add = [](Engine&, GameObject& house, Doomed*& d) { d = house.AddComponent<Doomed>(); };
    const std::vector<Case> cases = {
        {"from Awake", When::Awake, false, add},
        {"from OnEnable", When::OnEnable, false, add},
        {"from OnDisable", When::OnDisable, false,
         [](Engine&, GameObject& house, Doomed*&) { house.SetActive(false); }},
        {"of the parent from a child's OnDestroy", When::OnDestroy, true,
         [](Engine& e, GameObject&, Doomed*& d) {
             // The child goes by the deferred, permitted way. Its OnDestroy then runs during the
             // frame and asks for the immediate destroy of the parent, which is the call to be
             // refused.
             Scene::Destroy(&d->gameObject());
             e.RunFrame();
         }},
        {"from OnApplicationPause", When::Pause, false,
         [](Engine& e, GameObject&, Doomed*&) { e.scene().SendPause(true); }},
        {"from OnApplicationQuit", When::Quit, false,
         [](Engine& e, GameObject&, Doomed*&) { e.scene().SendQuit(); }},
        {"from a step of its routine", When::RoutineStep, false,
         [](Engine& e, GameObject&, Doomed*& d) {
             d->StartRoutine(StepThenDestroy(d));
             e.RunFrame();
         }},
        {"from a listener of its own event", When::OwnListener, false,
         [](Engine&, GameObject&, Doomed*& d) {
             static Connections listening;  // outlives the case: the event may go first
             // The listener captures this local copy by value, since d is a reference to the
             // test's own variable.
             Doomed* self = d;
             listening.Add(d->poked.AddListener([self] {
                 self->Act(When::OwnListener);
                 listening.Add(self->poked.AddListener([] {}));  // the event goes on being used
             }));
             d->poked.Invoke();
         }},
        {"from an operation bound to another object's event", When::BoundOperation, false,
         [](Engine& e, GameObject&, Doomed*& d) {
             // The button is a second Doomed used only for its event. Its Awake and OnEnable do
             // nothing here, as the chosen hook is BoundOperation; Boom runs on d, the component
             // the call is bound to.
             auto* button = e.scene().CreateObject("button")->AddComponent<Doomed>();
             button->poked.AddPersistentCall({Ref<Component>(d), "Boom", {}});
             button->poked.Invoke();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doomed::when = When::Awake;
        Doomed::parent = c.parent;
        Engine e;
        GameObject* house = e.scene().CreateObject("house");
        Doomed* d = nullptr;
        // For these two hooks the component must be created by run, inside the log capture,
        // because adding it is what triggers them.
        const bool addedByRun = c.when == When::Awake || c.when == When::OnEnable;
        Doomed::when = c.when;
        if (!addedByRun) {
            Doomed::when = When::Awake;  // nothing acts while it is made
            Doomed::parent = false;
            GameObject* holder = c.parent ? e.scene().CreateObject("door", &house->transform()) : house;
            d = holder->AddComponent<Doomed>();
            d->after = true;
            e.RunFrame();
            // Arms the component again after its first frame, so that the destroy comes from run
            // and not from the setup.
            d->after = false;
            Doomed::when = c.when;
            Doomed::parent = c.parent;
        }
        Ref<GameObject> kept(house);
        // Created after the setup, so the counts below cover only what run causes.
        LogCapture cap;
        c.run(e, *house, d);
        EXPECT_EQ(
            cap.Count("Programmer error: Scene::DestroyImmediate of 'house' from inside its own hooks; call "
                      "Scene::Destroy instead, which removes it at the end of the frame"),
            1);
        EXPECT_EQ(cap.ErrorCount(), 1);
        EXPECT_TRUE(kept) << "refused: the object stays";
        Doomed::when = When::Awake;       // the engine's teardown destroys nothing at once
        // In the OnDestroy case the child has been removed by now, so d dangles and must not be
        // read.
        if (c.when != When::OnDestroy) {  // there the child itself goes, as it was asked to
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->after) << "its code ran on after the refused call";
        }
    }
}

// The whole message is compared, so a change of wording in the engine has to be made here too.
// Exactly one matching line and one error in total means nothing else was reported.
TEST(ProgrammerError, EachMisuseNamesTheCallMeantAndChangesNothing) {
    struct Case {
        const char* name;
        // Commits the misuse; returns whether everything is as it was.
        std::function<bool(Engine&)> misuse;
        std::string line;
    };
    std::vector<Case> cases = {
        {"a timer on a component without an object",
         [](Engine&) {
             // Never added to an object, hence "on no object" in place of an object's name in the
             // expected prefix.
             Host loose;
             loose.InvokeRepeating([] {}, 0.f, 1.f);
             return true;  // nothing to register it with; reaching here without a crash is the point
         },
         "Programmer error: Host on no object: InvokeRepeating needs the component on an object in a "
         "scene; call it after AddComponent on a scene object"},
        {"a timer on a template object outside any scene",
         [](Engine& e) {
             auto templ = std::make_unique<GameObject>("template");
             int calls = 0;
             templ->AddComponent<Host>()->InvokeRepeating([&calls] { ++calls; }, 0.f, 1.f);
             // With a delay of 0, a timer that had been registered would fire within these frames,
             // so a count of 0 shows that it was not.
             e.RunFrames(3);
             return calls == 0;
         },
         "Programmer error: Host on 'template': InvokeRepeating needs the component on an object in a "
         "scene; call it after AddComponent on a scene object"},
        {"destroying a Transform on its own",
         [](Engine& e) {
             GameObject* g = e.scene().CreateObject("wall");
             Scene::Destroy(&g->transform());
             // Destroy takes effect at the end of a frame, so the Transform can only be judged to
             // have survived after one has run.
             e.RunFrame();
             return g->GetComponent<Transform>() == &g->transform();
         },
         "Programmer error: a Transform cannot be destroyed on its own; call Scene::Destroy on its "
         "object instead"},
        {"stopping another component's routine",
         [](Engine& e) {
             Host* owner = e.scene().CreateObject("owner")->AddComponent<Host>();
             Host* other = e.scene().CreateObject("other")->AddComponent<Host>();
             int steps = 0;
             RoutineHandle h = owner->StartRoutine(Forever(&steps));
             // StopRoutine gets a copy, so the check below reads a handle that was never passed to
             // it.
             RoutineHandle borrowed = h;
             other->StopRoutine(borrowed);
             e.RunFrame();
             // The count reaches 2 with one step at the start and one in the frame; a stopped
             // routine would have stayed at 1.
             return h.IsRunning() && steps == 2;
         },
         "Programmer error: Host on 'other': StopRoutine was given a routine of another component; it "
         "goes on (call StopRoutine on the component that started it)"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        LogCapture cap;
        EXPECT_TRUE(c.misuse(e));
        EXPECT_EQ(cap.Count(c.line), 1);
        EXPECT_EQ(cap.ErrorCount(), 1);
    }
}

// Every guard form writes its owner's prefix and the message as the line's exact text, carries
// the guard's own place in the source, and hands back what the caller returns.
TEST(Guards, TheLineIsPrefixAndMessageAndCarriesTheGuardsPlace) {
    Engine e;
    auto* owner = e.scene().CreateObject("Bell")->AddComponent<Doomed>();
    constexpr LogSource kService{"PrefStore"};
    struct Case {
        std::function<int()> guard;
        std::string text;
    };
    // The guards run later, in the loop, but must report the place where they are written. These
    // two line numbers bracket that place, so the guard calls have to stay between them.
    const int first = __LINE__;
    const Case cases[] = {
        {[&] { return Fail(*owner, "no clapper", 7); }, ErrorPrefix(*owner) + "no clapper"},
        {[&] { return Fail(kService, "cannot open x", 7); }, "PrefStore: cannot open x"},
        {[&] { return ProgrammerError("Thing misused; call Other instead", 7); },
         "Programmer error: Thing misused; call Other instead"},
    };
    const int last = __LINE__;
    for (const Case& c : cases) {
        LogCapture cap;
        // The 7 has no meaning of its own; it is the value given to each guard, which must come
        // back unchanged.
        EXPECT_EQ(c.guard(), 7);
        // Stops the test here on a wrong count, since the checks below index the first line.
        ASSERT_EQ(cap.Lines().size(), 1u);
        EXPECT_EQ(cap.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(cap.Lines()[0].text, c.text);
        // The reported place is this path, a colon and the line number. Moving or renaming the
        // file means changing this string.
        const std::string file = "tests/platform/core/programmer_error_test.cpp:";
        const std::string& where = cap.Lines()[0].where;
        ASSERT_EQ(where.substr(0, file.size()), file);
        // Reads the digits right after the colon. The assertion above ensures that the prefix
        // matched, so the offset is valid.
        const int line = std::stoi(where.substr(file.size()));
        EXPECT_TRUE(line > first && line < last) << where;
    }
}
