// Run-time listeners of an event: where they live while a call runs, and what a copy keeps.
#include "platform/core/listener_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

using namespace engine;

namespace {
// One pointer of capture keeps a listener inside std::function's own buffer, so a listener
// that moved while it ran would read its capture from freed memory.
struct Board {
    ListenerEvent<int> ev;
    Connections listening;
    std::vector<int> heard;
    bool grown = false;
};
}  // namespace

TEST(ListenerEventInvoke, AListenerThatAddsManyListenersRunsOnAndTheNewOnesWaitForTheNextInvoke) {
    Board b;
    b.listening.Add(b.ev.AddListener([&b](int v) {
        if (!b.grown) {
            b.grown = true;
            for (int i = 0; i < 32; ++i)
                b.listening.Add(b.ev.AddListener([&b, i](int) { b.heard.push_back(100 + i); }));
        }
        b.heard.push_back(v);  // reads the capture after the adds
    }));
    b.ev.Invoke(1);
    EXPECT_EQ(b.heard, std::vector<int>{1});
    b.heard.clear();
    b.ev.Invoke(2);
    std::vector<int> want{2};
    for (int i = 0; i < 32; ++i) want.push_back(100 + i);
    EXPECT_EQ(b.heard, want);
    EXPECT_EQ(b.ev.ListenerCount(), 33u);
}

TEST(ListenerEventInvoke, RemovingAllListenersDuringAnInvokeStopsTheRestAndAReplacementWaits) {
    Board b;
    b.listening.Add(b.ev.AddListener([&b](int v) {
        b.ev.RemoveAllListeners();
        b.listening.Add(b.ev.AddListener([&b](int w) { b.heard.push_back(10 * w); }));  // the usual rebinding
        b.heard.push_back(v);  // reads the capture after its own removal
    }));
    b.listening.Add(b.ev.AddListener([&b](int v) { b.heard.push_back(-v); }));
    b.ev.Invoke(3);
    EXPECT_EQ(b.heard, std::vector<int>{3});
    b.ev.Invoke(4);
    EXPECT_EQ(b.heard, (std::vector<int>{3, 40}));
    EXPECT_EQ(b.ev.ListenerCount(), 1u);
}

TEST(ListenerEventInvoke, ANestedInvokeOfTheSameEventSeesTheListenersOfItsOwnStart) {
    Board b;
    b.listening.Add(b.ev.AddListener([&b](int v) {
        b.heard.push_back(v);
        if (v == 1) {
            b.listening.Add(b.ev.AddListener([&b](int w) { b.heard.push_back(100 + w); }));
            b.ev.Invoke(2);  // starts after the add, so it calls the new listener
        }
    }));
    b.ev.Invoke(1);
    EXPECT_EQ(b.heard, (std::vector<int>{1, 2, 102}));
}

TEST(ListenerEventCopy, ACopyKeepsThePersistentCallsAndNoneOfTheRunTimeListeners) {
    ListenerEvent<int> original;
    int calls = 0;
    Connection listener = original.AddListener([&calls](int) { ++calls; });
    original.AddPersistentCall({nullptr, "Select", {Value(2)}});

    ListenerEvent<int> copy(original);
    EXPECT_EQ(copy.ListenerCount(), 1u);
    ASSERT_EQ(copy.PersistentCalls().size(), 1u);
    EXPECT_EQ(copy.PersistentCalls()[0].operation, "Select");
    copy.Invoke(1);
    EXPECT_EQ(calls, 0);

    // Assigning takes the persistent calls and keeps the listeners added to the target itself.
    ListenerEvent<int> assigned;
    int own = 0;
    Connection ownListener = assigned.AddListener([&own](int) { ++own; });
    assigned = original;
    EXPECT_EQ(assigned.PersistentCalls().size(), 1u);
    assigned.Invoke(1);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(calls, 0);

    original.Invoke(1);  // the original keeps its own
    EXPECT_EQ(calls, 1);

    // Moving hands over everything.
    ListenerEvent<int> moved(std::move(original));
    moved.Invoke(1);
    EXPECT_EQ(calls, 2);
}

TEST(ListenerEventScoped, AListenerIsRemovedWhenItsConnectionGoesAndTheOthersStay) {
    ListenerEvent<int> ev;
    std::vector<int> heard;
    Connection kept = ev.AddListener([&heard](int v) { heard.push_back(v); });
    {
        Connection c = ev.AddListener([&heard](int v) { heard.push_back(10 * v); });
        EXPECT_EQ(ev.ListenerCount(), 2u);
        ev.Invoke(1);
    }
    EXPECT_EQ(ev.ListenerCount(), 1u);
    ev.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));

    Connection moved;
    {
        Connection c = ev.AddListener([&heard](int v) { heard.push_back(100 * v); });
        moved = std::move(c);  // the listener stays with the moved connection
    }
    heard.clear();
    ev.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{3, 300}));
}

TEST(ListenerEventScoped, ListenersDisconnectedDuringAnInvokeAreNotCalledAgain) {
    ListenerEvent<> ev;
    std::vector<std::string> heard;
    Connection self, later;
    self = ev.AddListener([&] {
        heard.push_back("self");
        self.Disconnect();   // itself, while it runs
        later.Disconnect();  // and one further on in this very Invoke
    });
    later = ev.AddListener([&] { heard.push_back("later"); });
    Connection plain = ev.AddListener([&] { heard.push_back("plain"); });
    ev.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "plain"}));
    EXPECT_EQ(ev.ListenerCount(), 1u);
    heard.clear();
    ev.Invoke();
    EXPECT_EQ(heard, std::vector<std::string>{"plain"});
}

TEST(ListenerEventScoped, TheConnectionFollowsAMovedEventAndOutlivesADeadOne) {
    std::vector<int> heard;
    auto ev = std::make_unique<ListenerEvent<int>>();
    Connection c = ev->AddListener([&heard](int v) { heard.push_back(v); });
    ListenerEvent<int> moved(std::move(*ev));
    ev.reset();
    moved.Invoke(1);
    c.Disconnect();  // removes it from where the event lives now
    moved.Invoke(2);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(moved.ListenerCount(), 0u);

    Connection orphan;
    {
        ListenerEvent<int> gone;
        orphan = gone.AddListener([&heard](int v) { heard.push_back(v); });
    }
    EXPECT_FALSE(orphan.connected());
    orphan.Disconnect();  // the event died first: nothing to do
}

// Order, a removal before its turn in the running call, an addition that waits for the next
// call, an empty listener refused, and a copy without the run-time listeners.
TEST(ListenerEventInvoke, ListenersChangingTheListDuringACall) {
    ListenerEvent<int> ev;
    Connections listening;
    std::vector<int> calls;
    Connection second;
    listening.Add(ev.AddListener([&](int v) {
        calls.push_back(v);
        second.Disconnect();  // removed before its turn in this very call
        listening.Add(ev.AddListener([&](int w) { calls.push_back(100 + w); }));
    }));
    second = ev.AddListener([&](int v) { calls.push_back(-v); });
    EXPECT_FALSE(ev.AddListener(nullptr).connected());
    ev.Invoke(1);
    EXPECT_EQ(calls, std::vector<int>{1});  // the one added during the call waits
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 102}));

    ListenerEvent<int> copy = ev;
    EXPECT_EQ(copy.ListenerCount(), 0u);
    EXPECT_GT(ev.ListenerCount(), 0u);
}
