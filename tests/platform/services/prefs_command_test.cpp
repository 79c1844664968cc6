/*
 * Runs the prefs command in-process on lists of words and checks its return code, its stdout and
 * its stderr. Calls within a test share nothing but the store in the scratch dir, so what one call
 * saves is what the next one sees. The tests expect 0 for success, 1 when a key is missing or a
 * save fails, and 2 when the words, a value or a change of kind are refused. One test opens the
 * store directly to check the kinds, and another runs in a child process so that file permissions
 * hold.
 */
#include "platform/services/prefs_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "platform/core/log.h"
#include "platform/services/pref_store.h"
#include "tests/platform/services/child_process.h"
#include "tests/platform/services/store_test_support.h"

namespace {

using engine::PrefStore;
using services_test::TempDir;
using Words = std::vector<std::string>;

// Run fills this by position, so the order of the fields matters: swapping the two strings would
// still compile.
struct Result {
    int code;
    std::string out;
    std::string err;
};

class PrefsCommand : public ::testing::Test {
  protected:
    // The streams are new for each call, so a check never sees output left by an earlier command.
    Result Run(const Words& words) {
        std::ostringstream out, err;
        const int code = engine::RunPrefsCommand(dir.path(), words, out, err);
        return {code, out.str(), err.str()};
    }
    // A failure says why in exactly one line.
    static void ExpectOneLineReason(const Result& r) {
        // This must come first: for an empty string find gives npos and size() - 1 wraps to the
        // same value, so the newline check below would pass.
        ASSERT_FALSE(r.err.empty());
        // The first newline must also be the last character: "no\n" gives 2 == 3 - 1, while a
        // second line or a missing newline fails.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(r.err.rfind("prefs: ", 0), 0u) << r.err;
    }
    // The fixture is built anew for each test, so each starts without a store.
    TempDir dir;
};

TEST_F(PrefsCommand, SetGetAndListShowValuesAsTheStoreHoldsThem) {
    EXPECT_EQ(Run({"set", "SPOT_0HOUSE", "text", "3,House_2,0,-1"}).code, 0);
    EXPECT_EQ(Run({"set", "CURRENT_LEVEL", "int", "-7"}).code, 0);
    EXPECT_EQ(Run({"set", "CONSUMABLE_coins_UNITS", "float", "0.33333333333"}).code, 0);
    EXPECT_EQ(Run({"set", "HALF", "float", "2.50"}).code, 0);
    EXPECT_EQ(Run({"set", "PLUS", "int", "+5"}).code, 0);

    auto list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    // Rows come back sorted by key, not in the order they were set, and numbers in their stored
    // form: "2.50" as 2.5 and "+5" as 5.
    EXPECT_EQ(list.out,
              "CONSUMABLE_coins_UNITS\tfloat\t0.3333333\n"
              "CURRENT_LEVEL\tint\t-7\n"
              "HALF\tfloat\t2.5\n"
              "PLUS\tint\t5\n"
              "SPOT_0HOUSE\ttext\t3,House_2,0,-1\n");
    EXPECT_TRUE(list.err.empty());

    const std::pair<const char*, const char*> gets[] = {
        {"CURRENT_LEVEL", "-7\n"}, {"HALF", "2.5\n"}, {"SPOT_0HOUSE", "3,House_2,0,-1\n"}};
    for (auto [key, printed] : gets) {
        auto r = Run({"get", key});
        EXPECT_EQ(r.code, 0) << key;
        EXPECT_EQ(r.out, printed) << key;
    }
    // The game reads them with their kinds.
    auto store = PrefStore::OpenFile(dir.path());
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), -7);
    EXPECT_EQ(store->GetFloat("HALF"), 2.5f);
    EXPECT_EQ(store->GetString("SPOT_0HOUSE"), "3,House_2,0,-1");
}

TEST_F(PrefsCommand, SetChangesAKindOnlyWhenForcedAndDeleteRemovesTheKey) {
    ASSERT_EQ(Run({"set", "K", "int", "1"}).code, 0);
    EXPECT_EQ(Run({"set", "K", "int", "2"}).code, 0);  // the same kind needs nothing more
    // The game would read another kind as missing: a change of kind is refused unless forced.
    auto refused = Run({"set", "K", "text", "one"});
    EXPECT_EQ(refused.code, 2);
    ExpectOneLineReason(refused);
    EXPECT_NE(refused.err.find("\"K\" holds an int"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    // The refusal left both the kind and the value from the second set in place.
    EXPECT_EQ(Run({"list"}).out, "K\tint\t2\n");
    // The flag works before the key and after the value. Each pass really changes the kind: int to
    // text, then text to float.
    for (const Words& forced :
         {Words{"set", "--force", "K", "text", "one"}, Words{"set", "K", "float", "1.5", "--force"}})
        EXPECT_EQ(Run(forced).code, 0) << forced[1];
    EXPECT_EQ(Run({"list"}).out, "K\tfloat\t1.5\n");
    EXPECT_EQ(Run({"set", "--force", "NEW", "text", "x"}).code, 0);  // forcing a new key is harmless
    ASSERT_EQ(Run({"delete", "NEW"}).code, 0);
    EXPECT_EQ(Run({"delete", "K"}).code, 0);
    EXPECT_EQ(Run({"list"}).out, "");
    auto missing = Run({"delete", "K"});
    EXPECT_EQ(missing.code, 1);
    ExpectOneLineReason(missing);
}

TEST_F(PrefsCommand, MissingKeyPrintsNothingOnStdoutSaysSoAndReturnsOne) {
    auto fresh = Run({"get", "CURRENT_LEVEL"});
    EXPECT_EQ(fresh.code, 1);
    EXPECT_EQ(fresh.out, "");
    ExpectOneLineReason(fresh);
    EXPECT_EQ(fresh.err, "prefs: no key \"CURRENT_LEVEL\" (no store in " + dir.path().string() + " yet)\n");
    EXPECT_EQ(Run({"list"}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.StoreFile()));  // reading creates no store
    // With a store present, the reason below no longer ends in the "no store" note.
    ASSERT_EQ(Run({"set", "OTHER", "int", "1"}).code, 0);
    auto missing = Run({"get", "CURRENT_LEVEL"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "prefs: no key \"CURRENT_LEVEL\"\n");
}

TEST_F(PrefsCommand, ListKeepsEachEntryOnOneLine) {
    // The value holds a real tab, newline and backslash. The list escapes the first two because
    // they separate its columns and rows, and the backslash so that an escape can be told from
    // plain text.
    ASSERT_EQ(Run({"set", "NOTE", "text", "a\tb\nc\\d"}).code, 0);
    EXPECT_EQ(Run({"list"}).out, "NOTE\ttext\ta\\tb\\nc\\\\d\n");
    EXPECT_EQ(Run({"get", "NOTE"}).out, "a\tb\nc\\d\n");  // get prints the value itself
}

TEST_F(PrefsCommand, WrongWordsGiveAOneLineReasonAndTwo) {
    const Words cases[] = {
        {},
        {"lst"},
        {"list", "extra"},
        {"get"},
        {"get", "A", "B"},
        {"set", "K", "int"},
        {"set", "K", "int", "1", "2"},
        {"set", "K", "bool", "1"},
        {"delete"},
    };
    for (const auto& words : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        auto r = Run(words);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        ExpectOneLineReason(r);
    }
    // Even the wrong "set" lines leave no store file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.StoreFile()));
}

TEST_F(PrefsCommand, BadValuesAreRefusedAndNothingIsStored) {
    // 2147483648 is one more than a 32-bit int holds, and 1e50 is beyond the float range of about
    // 3.4e38.
    const std::pair<const char*, const char*> cases[] = {
        {"int", "abc"},   {"int", "1.5"},    {"int", "2147483648"}, {"int", ""},
        {"int", " 1"},    {"int", "1e3"},    {"float", "abc"},      {"float", "nan"},
        {"float", "inf"}, {"float", "1e50"}, {"float", ""},         {"float", "1,5"},
    };
    for (auto [kind, value] : cases) {
        SCOPED_TRACE(std::string(kind) + " \"" + value + "\"");
        auto r = Run({"set", "K", kind, value});
        EXPECT_EQ(r.code, 2);
        ExpectOneLineReason(r);
        // All cases use the same key, so one value stored by mistake would also fail the cases
        // after it.
        EXPECT_EQ(Run({"get", "K"}).code, 1);
    }
}

TEST_F(PrefsCommand, DamagedStoreIsMovedAsideBeforeListing) {
    services_test::WriteFileBytes(dir.StoreFile(), "not a database at all, just some words");
    engine::LogCapture log;
    auto r = Run({"list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(log.ContainsSubstring("prefs.sqlite3.damaged-"));
}

TEST_F(PrefsCommand, AStoreThatCannotBeWrittenIsListedAndASetSaysItCouldNotSave) {
    ASSERT_EQ(Run({"set", "CURRENT_LEVEL", "int", "3"}).code, 0);
    ASSERT_TRUE(services_test::HandToChildUser(dir.path()));
    const std::string failures = services_test::RunInChild([&](services_test::ChildChecks& checks) {
        engine::Log::SetEchoToStderr(false);
        engine::LogCapture log;
        // The store file keeps its own mode, but SQLite cannot create files such as the -wal
        // beside it in a read-only dir.
        CHILD_EXPECT(checks, chmod(dir.path().c_str(), 0555) == 0);
        auto list = Run({"list"});
        CHILD_EXPECT_EQ(checks, list.code, 0);
        CHILD_EXPECT_EQ(checks, list.out, "CURRENT_LEVEL\tint\t3\n");
        CHILD_EXPECT_EQ(checks, log.ErrorCount(), 0);  // nothing to save, nothing to complain about
        auto set = Run({"set", "CURRENT_LEVEL", "int", "4"});
        // The words were right and only the save failed, hence 1 and not 2.
        CHILD_EXPECT_EQ(checks, set.code, 1);
        CHILD_EXPECT_EQ(checks, set.err, "prefs: could not save \"CURRENT_LEVEL\"\n");
        CHILD_EXPECT(checks, chmod(dir.path().c_str(), 0755) == 0);
    });
    EXPECT_EQ(failures, "");
    // Repeated in the parent in case the child ended before restoring the mode itself.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(Run({"get", "CURRENT_LEVEL"}).out, "3\n");
}

}  // namespace
