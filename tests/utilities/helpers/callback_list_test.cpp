// CallbackList: order, removal during a call, additions waiting for the next call, copies.
#include "utilities/helpers/callback_list.h"

#include <gtest/gtest.h>

#include <vector>

using ZUtilities::CallbackList;

TEST(CallbackList, ListenersChangingTheListDuringACall) {
    CallbackList<int> list;
    std::vector<int> calls;
    int second = 0;
    list.Subscribe([&](int v) {
        calls.push_back(v);
        list.Unsubscribe(second);  // removed before its turn in this very call
        list.Subscribe([&](int w) { calls.push_back(100 + w); });
    });
    second = list.Subscribe([&](int v) { calls.push_back(-v); });
    EXPECT_EQ(list.Subscribe(nullptr), 0);
    list.Invoke(1);
    EXPECT_EQ(calls, std::vector<int>{1});  // the one added during the call waits
    calls.clear();
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 102}));

    CallbackList<int> copy = list;
    EXPECT_TRUE(copy.Empty());
    EXPECT_FALSE(list.Empty());
}
