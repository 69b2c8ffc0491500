/*
 * Runs a default-built engine and, inside its lifetime, a second one built with its own state,
 * then hands control back and forth with Suspend and Resume. After each switch the kept int, the
 * singleton, the preferences and the current engine are checked against what the engine now
 * running last left there. Report lines and random draws are gathered per engine across the
 * switches and compared as whole sequences, so a single leaked line or draw shows up.
 */
#include "platform/core/engine_local.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/report_line.h"
#include "platform/core/singleton.h"
#include "platform/prefs/player_prefs.h"

namespace dd {
namespace {

int counter = 0;
// The 100 is what an engine of its own state finds on first entry, not the 0 above. Initialising a
// namespace-scope constant makes the registration run without any test calling it.
[[maybe_unused]] const bool counterKept = KeepPerEngine(counter, 100);

class OneOfAKind : public Singleton<OneOfAKind> {};

std::vector<uint32_t> Draws(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
    return out;
}

// An engine of its own state runs beside another, slice by slice: each sees only its own kept
// values, singletons, report listeners, preferences and random stream, and finds them as it left
// them.
TEST(EngineLocal, AnEngineOfItsOwnStateAndTheOneBesideItNeverSeeEachOthersValues) {
    Random::InitState(7);
    // Six reference numbers for seed 7: two are matched before the inner engine exists, two while
    // it is suspended and two after its second suspension.
    const std::vector<uint32_t> outerStream = Draws(6);

    Engine outer;
    counter = 1;
    Random::InitState(7);
    PlayerPrefs::SetInt("outer key", 5);
    std::vector<std::string> outerLines;
    const int token = report::AddListener([&](const std::string& l) { outerLines.push_back(l); });
    outer.CreateObject("outer one")->AddComponent<OneOfAKind>();
    OneOfAKind* outerOne = OneOfAKind::Instance();
    ASSERT_NE(outerOne, nullptr);
    std::vector<uint32_t> outerDrawn = Draws(2);

    {
        Engine own{Engine::OwnState{}};
        EXPECT_EQ(Engine::CurrentOrNull(), &own);
        EXPECT_EQ(counter, 100);  // its fresh value
        EXPECT_EQ(OneOfAKind::Instance(), nullptr);
        EXPECT_FALSE(PlayerPrefs::HasKey("outer key"));
        own.CreateObject("own one")->AddComponent<OneOfAKind>();
        OneOfAKind* ownOne = OneOfAKind::Instance();
        ASSERT_NE(ownOne, nullptr);
        std::vector<std::string> ownLines;
        report::AddListener([&](const std::string& l) { ownLines.push_back(l); });
        counter = 200;
        Random::InitState(99);
        const std::vector<uint32_t> ownFirst = Draws(3);
        PlayerPrefs::SetInt("own key", 1);
        report::Line("own line");

        own.Suspend();
        EXPECT_EQ(Engine::CurrentOrNull(), &outer);
        EXPECT_EQ(counter, 1);
        EXPECT_EQ(OneOfAKind::Instance(), outerOne);
        EXPECT_EQ(PlayerPrefs::GetInt("outer key", 0), 5);
        EXPECT_FALSE(PlayerPrefs::HasKey("own key"));
        for (uint32_t d : Draws(2)) outerDrawn.push_back(d);
        report::Line("outer line");
        counter = 2;

        own.Resume();
        EXPECT_EQ(counter, 200);
        EXPECT_EQ(OneOfAKind::Instance(), ownOne);
        EXPECT_EQ(PlayerPrefs::GetInt("own key", 0), 1);
        // Seeding with 99 again restarts the stream, so the three draws must repeat ownFirst.
        Random::InitState(99);
        EXPECT_EQ(Draws(3), ownFirst);
        report::Line("own again");
        EXPECT_EQ(ownLines, (std::vector<std::string>{"own line", "own again"}));
        own.Suspend();
        for (uint32_t d : Draws(2)) outerDrawn.push_back(d);
    }  // ends suspended: its objects end in its own state, then the outer's are back

    EXPECT_EQ(Engine::CurrentOrNull(), &outer);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(OneOfAKind::Instance(), outerOne);
    EXPECT_EQ(outerDrawn, outerStream);
    EXPECT_EQ(outerLines, (std::vector<std::string>{"outer line"}));
    // The listener holds outerLines by reference, so it must go before that vector does.
    report::RemoveListener(token);
    PlayerPrefs::DeleteKey("outer key");
}

}  // namespace
}  // namespace dd
