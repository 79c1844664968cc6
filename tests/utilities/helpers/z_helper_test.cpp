// ZHelper: picks without repetition, integer lists as text, ordinals, tablets, shuffling, the
// clipboard and the pointer-over-UI check.
#include "utilities/helpers/z_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/clipboard.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace engine;
using ZUtilities::ZHelper;

// Checks a set of static helpers, most of them without a scene. The draws and shuffles seed the
// shared random generator first and are then judged by loose counts, while the text, ordinal and
// tablet helpers run through tables of input and expected result. The last test builds an engine,
// because the pointer check depends on laid-out UI and on input that changes from frame to frame.
// Screen size and touch simulation are shared by the whole process, so the tests that change them
// put them back at the end.
TEST(ZHelper, RandomizeWithoutRepeatDrawsDistinctNumbersBelowTheMaximum) {
    Random::Seed(1);
    // A count of 0 asks for the whole range. The order is random, so a sorted copy is compared.
    std::vector<int> all = ZHelper::RandomizeWithoutRepeat(0, 5, 0);
    std::vector<int> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));

    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) orders.insert(ZHelper::RandomizeWithoutRepeat(0, 5, 0));
    // Five numbers have 5! = 120 orders, so 50 draws that give more than 10 different ones leave
    // wide room for chance.
    EXPECT_GT(orders.size(), 10u);  // random order, not a fixed one

    for (int i = 0; i < 50; ++i) {
        std::vector<int> two = ZHelper::RandomizeWithoutRepeat(0, 5, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        for (int v : two) EXPECT_TRUE(v >= 0 && v < 5) << v;
    }
    // A negative count, an empty range (5 to 5) and a reversed range (7 to 2) each give an empty
    // list.
    EXPECT_TRUE(ZHelper::RandomizeWithoutRepeat(0, 5, -1).empty());
    EXPECT_TRUE(ZHelper::RandomizeWithoutRepeat(5, 5, 0).empty());
    EXPECT_TRUE(ZHelper::RandomizeWithoutRepeat(7, 2, 0).empty());
}

TEST(ZHelper, RandomizeWithoutRepeatReportsImpossibleRequests) {
    LogCapture cap;
    // The request is cut down to what exists: 0, 1 and 2 come back and the shortfall is logged.
    std::vector<int> r = ZHelper::RandomizeWithoutRepeat(0, 3, 5);  // only three numbers exist
    EXPECT_EQ(r.size(), 3u);
    EXPECT_TRUE(cap.Contains("RandomizeWithoutRepeat: 5 numbers asked from 0 to 3, only 3 there"));
    // The span is 4000000000, more than a 32-bit int can hold (2147483647), so even a single
    // number is refused.
    EXPECT_TRUE(ZHelper::RandomizeWithoutRepeat(-2000000000, 2000000000, 1).empty());
    EXPECT_TRUE(cap.Contains(
        "RandomizeWithoutRepeat: the range -2000000000 to 2000000000 is too large to draw from"));
}

TEST(ZHelper, IntListsToTextAndBack) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<int> list;
    };
    // A bad or empty last piece is dropped and the numbers before it are kept. A plus sign and a
    // leading space are accepted. The separator is not matched as a whole: "|x" still splits "1|2"
    // at the bar.
    for (const Case& c : {Case{"4,8,15", ",", {4, 8, 15}}, Case{"4,8,x", ",", {4, 8}},
                          Case{"1,2,", ",", {1, 2}}, Case{"", ",", {}}, Case{"-3;+7; 9", ";", {-3, 7, 9}},
                          Case{"42", ",", {42}}, Case{"1|2", "|x", {1, 2}}}) {
        EXPECT_EQ(ZHelper::ConverStringToIntList(c.text, c.sep), c.list) << c.text;
    }
    EXPECT_EQ(ZHelper::ConvertIntListToString({4, 8, 15}, ";"), "4;8;15");
    EXPECT_EQ(ZHelper::ConvertIntListToString({-1}, ","), "-1");
    EXPECT_EQ(ZHelper::ConvertIntListToString({}, ","), "");
    std::vector<int> round{3, -14, 0, 2000000000};
    EXPECT_EQ(ZHelper::ConverStringToIntList(ZHelper::ConvertIntListToString(round, ","), ","), round);
}

TEST(ZHelper, AnInvalidPieceBeforeASeparatorGivesNoPartialList) {
    LogCapture cap;
    // Here the bad piece has a separator after it, so the numbers already read are discarded too.
    // "4,8,x" in the table above keeps its 4 and 8.
    EXPECT_TRUE(ZHelper::ConverStringToIntList("1,,2", ",").empty());
    EXPECT_TRUE(cap.Contains("ConverStringToIntList: \"\" is not an integer"));
    EXPECT_TRUE(ZHelper::ConverStringToIntList("1,a,2", ",").empty());
    EXPECT_TRUE(cap.Contains("ConverStringToIntList: \"a\" is not an integer"));
    EXPECT_TRUE(ZHelper::ConverStringToIntList("99999999999,1", ",").empty());  // out of int range
    // An empty separator gives nothing to split at, so it has its own message and an empty result.
    EXPECT_TRUE(ZHelper::ConverStringToIntList("1,2", "").empty());
    EXPECT_TRUE(cap.Contains("ConverStringToIntList: the separator is empty"));
}

TEST(ZHelper, NumberToPositionGivesEnglishOrdinals) {
    struct Case {
        int n;
        const char* text;
    };
    // The last two digits decide before the last one: 111 ends in 11 and takes "th", while 101
    // takes "st". Zero takes "th" and negative numbers get no suffix.
    for (Case c : {Case{1, "1st"},       Case{2, "2nd"},     Case{3, "3rd"},     Case{4, "4th"},
                   Case{9, "9th"},       Case{10, "10th"},   Case{11, "11th"},   Case{12, "12th"},
                   Case{13, "13th"},     Case{21, "21st"},   Case{22, "22nd"},   Case{23, "23rd"},
                   Case{101, "101st"},   Case{102, "102nd"}, Case{111, "111th"}, Case{112, "112th"},
                   Case{1013, "1013th"}, Case{0, "0th"},     Case{-5, "-5"},     Case{-21, "-21"}}) {
        EXPECT_EQ(ZHelper::NumberToPosition(c.n), c.text) << c.n;
    }
}

TEST(ZHelper, TabletsHaveADiagonalAboveSixAndAHalfInches) {
    struct Case {
        int w, h;
        float dpi;
        bool tablet;
    };
    // The diagonal is sqrt(w² + h²) / dpi. 500x1200 gives 1300 px, and 1300 / 200 = 6.5 inches;
    // 502x1200 gives about 1300.8 px, just over the limit.
    for (Case c : {Case{1080, 1920, 480, false}, Case{1536, 2048, 264, true}, Case{1300, 1300, 200, true},
                   Case{500, 1200, 200, false}, Case{502, 1200, 200, true}}) {  // 6.5 exactly is not
        InputFeed::SetScreen(c.w, c.h, c.dpi);
        EXPECT_EQ(ZHelper::IsTablet(), c.tablet) << c.w << "x" << c.h << "@" << c.dpi;
    }
    InputFeed::Reset();
}

TEST(ZHelper, ShuffleListKeepsTheElementsAndMovesThem) {
    Random::Seed(4);
    std::vector<std::string> words{"a", "b", "c", "d", "e", "f"};
    std::set<std::vector<std::string>> seen;
    std::vector<int> firstCounts(6, 0);
    for (int i = 0; i < 600; ++i) {
        std::vector<std::string> w = words;
        ZHelper::ShuffleList(w);
        std::vector<std::string> s = w;
        std::sort(s.begin(), s.end());
        // The word list is already in order, so a sorted copy equal to it proves that nothing was
        // lost or doubled.
        ASSERT_EQ(s, words);
        seen.insert(w);
        ++firstCounts[w[0][0] - 'a'];
    }
    // Six words have 720 orders. 600 fair shuffles should show roughly 400 of them, so 200 is a
    // loose lower bound.
    EXPECT_GT(seen.size(), 200u);
    for (int c : firstCounts) EXPECT_GT(c, 60);  // every element reaches the front about 1/6 of the time
    std::vector<int> empty, one{7};
    ZHelper::ShuffleList(empty);
    ZHelper::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ZHelper, CopyToClipboardPutsTheText) {
    ZHelper::CopyToClipboard("CODE-123");
    EXPECT_EQ(Clipboard::GetText(), "CODE-123");
}

TEST(ZHelper, PointerOverUIChecksTheMouseAndTouchesThatBeganThisFrame) {
    Engine e;
    // With simulation on, a touch could also count as the mouse, and the two checks could not be
    // told apart.
    Input::SetSimulateMouseWithTouches(false);
    GameObject* canvasGO = e.scene().CreateObject("canvas");
    canvasGO->AddComponent<RectTransform>();
    canvasGO->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* button = e.scene().CreateObject("button", &canvasGO->transform());
    auto* rt = button->AddComponent<RectTransform>();
    // With anchors and pivot at zero the image covers 0 to 200 on both axes, so (100, 100) and
    // (50, 50) hit it and (900, 1500) does not.
    rt->SetAnchors(Vec2(0, 0), Vec2(0, 0));
    rt->SetPivot(Vec2(0, 0));
    rt->SetSizeDelta(Vec2(200, 200));
    rt->SetAnchoredPosition(Vec2(0, 0));
    button->AddComponent<Image>();

    InputFeed::SetPointer(Vec2(900, 1500));  // mouse over empty screen
    e.RunFrame();
    EXPECT_FALSE(ZHelper::IsPointerOverGameObject());
    InputFeed::BeginTouch(3, Vec2(100, 100));
    e.RunFrame();
    EXPECT_TRUE(ZHelper::IsPointerOverGameObject());  // the touch began over the image
    e.RunFrame();
    EXPECT_FALSE(ZHelper::IsPointerOverGameObject());  // stationary touches do not count
    // The finger stays inside the image, so a false result here comes from the touch phase and not
    // from the position.
    InputFeed::MoveTouch(3, Vec2(120, 120));
    e.RunFrame();
    EXPECT_FALSE(ZHelper::IsPointerOverGameObject());
    InputFeed::EndTouch(3);
    InputFeed::SetPointer(Vec2(50, 50));
    e.RunFrame();
    EXPECT_TRUE(ZHelper::IsPointerOverGameObject());  // the mouse check alone
    Input::SetSimulateMouseWithTouches(true);
    InputFeed::Reset();
}
