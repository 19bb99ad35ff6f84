// The board's confetti on a win, with full and with reduced motion.

#include "BoardFixture.h"
#include "engine/ParticleBurst.h"
#include "flow/PlayerData.h"

namespace {

// One row of the parameterised test: the setting stored for the player, 0 for full motion and 1
// for reduced, and whether confetti is expected with it.
struct MotionCase {
    const char* Name;
    int32_t ReducedMotion;
    bool Confetti;
};

class WinConfettiTest : public BoardTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(WinConfettiTest, AWinShowsConfettiOnlyWithFullMotion) {
    ASSERT_NE(Map->FXConfetti, nullptr);
    const auto* burst = Map->FXConfetti->GetComponent<engine::ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    // Set before the game ends, because the win is what decides whether the burst is shown.
    Test().Root()->PlayerData->SetReducedMotionState(GetParam().ReducedMotion);

    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::WIN);
    Test().Frame();

    EXPECT_EQ(Map->FXConfetti->ActiveInHierarchy(), GetParam().Confetti);
    EXPECT_EQ(burst->IsPlaying(), GetParam().Confetti);
}

// The confetti's flights come from the game's generator; the next level's draws must not depend
// on whether the player asked for reduced motion.
TEST_F(BoardTest, ReducedMotionLeavesTheGamesDrawsAsAShownBurstDoes) {
    // Indexed by the setting itself, so entry 0 belongs to full motion and entry 1 to reduced.
    uint64_t after[2] = {};
    for (const int32_t reduced : {0, 1}) {
        Test().Root()->PlayerData->SetReducedMotionState(reduced);
        // Both rounds start from the same seed, so the number read after the win depends only on
        // how many were drawn during it.
        engine::Rng().SetSeed(77);
        EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::WIN);
        after[reduced] = engine::Rng().NextU64();
        // Starting a game hides the confetti again, so the second win begins from the same state
        // as the first.
        EventHandler::ExecuteEvent(EventID::m_start_game);
    }
    EXPECT_EQ(after[0], after[1]);
    engine::Rng().SetSeed(77);
    // Without this check the test would also pass if neither round drew anything.
    EXPECT_NE(engine::Rng().NextU64(), after[0]) << "the burst draws from the game's generator";
}

INSTANTIATE_TEST_SUITE_P(Motion, WinConfettiTest,
                         ::testing::Values(MotionCase{"FullMotion", 0, true},
                                           MotionCase{"ReducedMotion", 1, false}),
                         [](const ::testing::TestParamInfo<MotionCase>& param) {
                             // The name becomes part of the test's name, where only letters,
                             // digits and underscores are allowed.
                             return std::string(param.param.Name);
                         });

}  // namespace
