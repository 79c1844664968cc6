// The event relay: resolving by names, relaying once per firing while listening, moves and copies.
#include "utilities/events/listen_to_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "tests/support/scene_fields.h"

using namespace engine;
using ZUtilities::ListenToEvent;

namespace {
// A component with one event without arguments and one carrying an int. Reflect registers both
// under string names, which is what lets a ListenToEvent find them from ComponentName and
// EventName.
class DoorPanel : public Component {
  public:
    ListenerEvent<> OnOpened;
    ListenerEvent<int> OnPicked;
    static void Reflect(TypeBuilder<DoorPanel>& t) {
        t.Event("OnOpened", &DoorPanel::OnOpened).Event("OnPicked", &DoorPanel::OnPicked);
    }
};
TINTTOWN_COMPONENT(DoorPanel);

// Registers no events of its own, only DoorPanel as its base. The tests use this both ways: a
// DoorPanel record must accept this type, while a FancyDoorPanel record must not accept a plain
// DoorPanel.
class FancyDoorPanel : public DoorPanel {
  public:
    static void Reflect(TypeBuilder<FancyDoorPanel>& t) { t.Base<DoorPanel>(); }
};
TINTTOWN_COMPONENT(FancyDoorPanel);

struct RelayTest : ::testing::Test {
    // Has to stay the first member: members initialise in declaration order, and door and panel
    // are created from this engine's scene.
    Engine e;
    GameObject* door = e.scene().CreateObject("door");
    DoorPanel* panel = door->AddComponent<DoorPanel>();
    testsupport::SceneFields data;
    int fired = 0;

    // Builds a record the way scene data does, resolving the "door" reference through data.refs.
    // The result is only filled in; callers still have to call Initialize and then StartListening
    // before anything is relayed.
    ListenToEvent Record(const char* component, const char* event) {
        data.refs["door"] = door;
        ListenToEvent r;
        Json j{{"GO", {{"ref", "door"}}}, {"ComponentName", component}, {"EventName", event}};
        EXPECT_TRUE(data.Read(r, j));
        return r;
    }
};
}  // namespace

TEST_F(RelayTest, RelaysOncePerFiringWhileListening) {
    ListenToEvent r = Record("DoorPanel", "OnOpened");
    r.Initialize([&] { ++fired; });
    ASSERT_TRUE(r.HasTarget());
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 0);  // initializing does not start listening
    r.StartListening();
    panel->OnOpened.Invoke();
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 2);
    r.StopListening();
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 2);
    r.StartListening();
    r.StartListening();  // listening again never relays twice per firing
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 3);
}

TEST_F(RelayTest, ResolvesDerivedComponentsAndDirectTargets) {
    GameObject* other = e.scene().CreateObject("fancy");
    auto* fancy = other->AddComponent<FancyDoorPanel>();
    data.refs["fancy"] = other;
    ListenToEvent r;
    // The record asks for DoorPanel although the object holds only a FancyDoorPanel, so the lookup
    // has to go through the reflected base.
    ASSERT_TRUE(data.Read(
        r, Json{{"GO", {{"ref", "fancy"}}}, {"ComponentName", "DoorPanel"}, {"EventName", "OnOpened"}}));
    r.Initialize([&] { ++fired; });
    r.StartListening();
    fancy->OnOpened.Invoke();
    EXPECT_EQ(fired, 1);

    ListenerEvent<> direct;
    ListenToEvent d;
    // This overload takes the event itself, so no object or names are needed. Adding 10 instead of
    // 1 shows which relay ran: 1 from the record above plus 10 gives 11.
    d.Initialize(direct, [&] { fired += 10; });
    d.StartListening();
    direct.Invoke();
    EXPECT_EQ(fired, 11);
    d.StopListening();
    direct.Invoke();
    EXPECT_EQ(fired, 11);
}

TEST_F(RelayTest, UnresolvableRecordsAreReportedAndListenToNothing) {
    LogCapture cap;
    struct Case {
        const char* component;
        const char* event;
        const char* line;
    };
    // Each row fails at a different step: unknown type, unknown event, known type absent from the
    // object, and an event whose int argument rules it out.
    for (Case c :
         {Case{"Nope", "OnOpened", "ListenToEvent: there is no component type named \"Nope\""},
          Case{"DoorPanel", "OnClosed", "ListenToEvent: DoorPanel has no event named \"OnClosed\""},
          Case{"FancyDoorPanel", "OnOpened", "ListenToEvent: 'door' has no FancyDoorPanel component"},
          Case{"DoorPanel", "OnPicked",
               "ListenToEvent: DoorPanel.OnPicked has arguments; only an event without arguments is "
               "relayed"}}) {
        ListenToEvent r = Record(c.component, c.event);
        r.Initialize([&] { ++fired; });
        EXPECT_FALSE(r.HasTarget()) << c.line;
        r.StartListening();
        EXPECT_FALSE(r.IsListening());
        EXPECT_TRUE(cap.Contains(c.line)) << c.line;
    }
    ListenToEvent noObject;
    noObject.ComponentName = "DoorPanel";
    noObject.EventName = "OnOpened";
    noObject.Initialize(nullptr);
    EXPECT_TRUE(cap.Contains("ListenToEvent: no object is set to find DoorPanel.OnOpened on"));
    // Firing both events at the end shows that none of the failed records left a listener behind.
    panel->OnOpened.Invoke();
    panel->OnPicked.Invoke(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(RelayTest, MovedRecordsKeepRelayingAndDestroyedOnesGoQuiet) {
    std::vector<ListenToEvent> steps;
    steps.push_back(Record("DoorPanel", "OnOpened"));
    steps[0].Initialize([&] { ++fired; });
    steps[0].StartListening();
    // Growing the vector relocates steps[0] while it is listening, so its relay must follow the
    // record to its new address. The added records are never initialised, which is why one firing
    // still counts exactly 1.
    for (int i = 0; i < 20; ++i)
        steps.push_back(Record("DoorPanel", "OnOpened"));  // the vector moves its items
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 1);

    ListenToEvent copy = steps[0];  // a copy starts unresolved
    EXPECT_FALSE(copy.HasTarget());
    steps.clear();
    panel->OnOpened.Invoke();  // the destroyed records took their relay off the event
    EXPECT_EQ(fired, 1);

    ListenToEvent again = Record("DoorPanel", "OnOpened");
    again.Initialize([&] { fired += 100; });
    again.StartListening();
    // The second Initialize adds its callback beside the first but ends listening, so the next
    // firing leaves the count at 1. After StartListening one firing adds 100 and 1000, giving
    // 1101.
    again.Initialize([&] { fired += 1000; });  // re-resolving takes the old relay off
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 1);
    again.StartListening();
    panel->OnOpened.Invoke();
    EXPECT_EQ(fired, 1 + 100 + 1000);  // both listeners of OnEventFired, through one relay
}

TEST_F(RelayTest, ATargetComponentThatIsGoneListensToNothing) {
    ListenToEvent r = Record("DoorPanel", "OnOpened");
    r.Initialize([&] { ++fired; });
    // Only the component goes; its object stays. A target found by Initialize can therefore vanish
    // later, and StartListening has to cope with that.
    Scene::Destroy(panel);
    e.RunFrame();
    EXPECT_FALSE(r.HasTarget());
    r.StartListening();
    EXPECT_FALSE(r.IsListening());
}
