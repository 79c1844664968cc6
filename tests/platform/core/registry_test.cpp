// The registry: operations called by name with bound arguments, events reached by name.
#include "platform/core/registry.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {
// Panel is a component that records what it is told: each operation stores its argument in a
// public field, so a test can call by name and read the effect back. Reflect ties the names to the
// members, and FancyPanel reaches the same names only through its base. The tests drive both
// through InvokeOperation and FindEvent, then cover ListenerEvent, whose persistent calls use the
// same operation names.
class Panel : public Component {
  public:
    int selected = -1;
    float volume = 0;
    std::string label;
    bool flag = false;
    ListenerEvent<int> OnPicked;
    void Select(int i) { selected = i; }
    void SetVolume(float v) { volume = v; }
    void SetLabel(std::string s) { label = std::move(s); }
    void SetFlag(bool b) { flag = b; }
    static void Reflect(TypeBuilder<Panel>& t) {
        // These strings are the lookup keys, so changing one breaks callers that pass the name at
        // run time, with no compile error.
        t.Operation("Select", &Panel::Select)
            .Operation("SetVolume", &Panel::SetVolume)
            .Operation("SetLabel", &Panel::SetLabel)
            .Operation("SetFlag", &Panel::SetFlag)
            .Event("OnPicked", &Panel::OnPicked);
    }
};
TINTTOWN_COMPONENT(Panel);

class FancyPanel : public Panel {
  public:
    // Registers no names of its own; the Base link is what lets "Select" and "OnPicked" resolve on
    // a FancyPanel.
    static void Reflect(TypeBuilder<FancyPanel>& t) { t.Base<Panel>(); }
};
TINTTOWN_COMPONENT(FancyPanel);
}  // namespace

TEST(Registry, OperationsReceiveTheirBoundArguments) {
    Engine e;
    auto* p = e.scene().CreateObject("p")->AddComponent<Panel>();
    EXPECT_TRUE(InvokeOperation(*p, "Select", {Value(2)}));
    EXPECT_EQ(p->selected, 2);
    EXPECT_TRUE(InvokeOperation(*p, "SetVolume", {Value(0.25f)}));
    EXPECT_FLOAT_EQ(p->volume, 0.25f);
    EXPECT_TRUE(InvokeOperation(*p, "SetVolume", {Value(1)}));  // an int widens to float
    EXPECT_FLOAT_EQ(p->volume, 1.f);
    EXPECT_TRUE(InvokeOperation(*p, "SetLabel", {Value(std::string("hi"))}));
    EXPECT_EQ(p->label, "hi");
    EXPECT_TRUE(InvokeOperation(*p, "SetFlag", {Value(true)}));
    EXPECT_TRUE(p->flag);

    // Capturing starts after the successful calls, so the count of 3 below is one error for each
    // refused call.
    LogCapture cap;
    EXPECT_FALSE(InvokeOperation(*p, "Select", {}));                         // wrong count
    EXPECT_FALSE(InvokeOperation(*p, "Select", {Value(std::string("x"))}));  // wrong kind
    EXPECT_FALSE(InvokeOperation(*p, "Nope", {}));
    // Still 2 from the first call: a refused call leaves the component untouched.
    EXPECT_EQ(p->selected, 2);
    EXPECT_EQ(cap.ErrorCount(), 3);
}

TEST(Registry, DerivedTypesFindBaseOperationsAndEvents) {
    Engine e;
    auto* p = e.scene().CreateObject("p")->AddComponent<FancyPanel>();
    const TypeInfo* t = Registry::Find("FancyPanel");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsA(*Registry::Find("Panel")));
    EXPECT_TRUE(InvokeOperation(*p, "Select", {Value(5)}));
    EXPECT_EQ(p->selected, 5);
    const EventInfo* ev = t->FindEvent("OnPicked");
    ASSERT_NE(ev, nullptr);
    int heard = 0;
    // The callback takes no argument although the event carries an int; connecting by name drops
    // the value.
    Connection c = ev->connect(*p, [&] { ++heard; });
    p->OnPicked.Invoke(3);
    EXPECT_EQ(heard, 1);
}

TEST(Registry, AnEventConnectedByNameLosesTheListenerWithItsConnection) {
    Engine e;
    auto* p = e.scene().CreateObject("p")->AddComponent<FancyPanel>();
    const EventInfo* ev = Registry::Find("FancyPanel")->FindEvent("OnPicked");
    ASSERT_NE(ev, nullptr);
    int heard = 0;
    Connection c = ev->connect(*p, [&] { ++heard; });
    p->OnPicked.Invoke(1);
    c.Disconnect();
    p->OnPicked.Invoke(2);
    EXPECT_EQ(heard, 1);
    // An empty callback yields a connection that is not connected.
    EXPECT_FALSE(ev->connect(*p, nullptr).connected());
}

TEST(ListenerEvents, PersistentCallsThenListenersInOrder) {
    Engine e;
    auto* target = e.scene().CreateObject("t")->AddComponent<Panel>();
    ListenerEvent<int> ev;
    std::vector<int> order;
    Connections listening;
    listening.Add(ev.AddListener([&](int v) { order.push_back(v); }));
    // The bound 7 reaches Select, not the 4 passed to Invoke, hence selected ends at 7.
    ev.AddPersistentCall({Ref<Component>(target), "Select", {Value(7)}});
    listening.Add(ev.AddListener(nullptr));  // empty callbacks are skipped
    listening.Add(ev.AddListener([&](int v) {
        order.push_back(v * 10);
        listening.Add(ev.AddListener([&](int) { order.push_back(-1); }));  // runs from the next Invoke
    }));
    ev.Invoke(4);
    EXPECT_EQ(target->selected, 7);
    EXPECT_EQ(order, (std::vector<int>{4, 40}));
    Scene::Destroy(target->gameObject().GetComponent<Panel>());
    e.RunFrame();
    ev.Invoke(1);  // a destroyed target is skipped
    // Invoke(1) appends 1, then 10, then -1 from the listener added during Invoke(4). The second
    // listener adds another one again, which has to wait for a later Invoke.
    EXPECT_EQ(order.back(), -1);
}
