#pragma once

#include <filesystem>

#include "LevelsCommandLine.h"

// `generate A-B --seed S`: makes each level of the range from its design on the difficulty curve
// and tunes its summons until the aiming bot's win rate lands in the level's band.
//
// A level is proposed with a layout seed drawn from S, the level and the try; its summons are
// searched by bisection between the fewest a shipped level may have and MostSummons (the bot wins
// more often with more summons), each step R runs in J worker processes. The runs are those a
// check with its default seed plays, so `check` replays the first R of them alike. When no
// summons count lands the rate in the band, the level is proposed again with the next try, with
// fewer goal pieces when it played too easily even on the fewest summons and more when too hard
// on the most. (Fewer pieces play harder: the fewest summons grow with the pieces, and a board
// full of goals pays every droplet back, chains and explosions most of all.) After the last try
// the level is reported with the closest rate it reached and left as it was.
//
// Each level is written atomically, then its record in the manifest beside the levels' folder
// (GeneratedLevels.json in the data folder: the seed, the try, the design and the rate, and a
// fingerprint of the file's bytes). A level file that the manifest does not name with those very
// bytes (hand-made, or edited since) is never replaced without --force: the whole command is
// refused before anything is played or written.
[[nodiscard]] int RunGenerate(const LevelsCommand& command, const std::filesystem::path& program);

// The manifest's file name in the data folder.
inline constexpr const char* GeneratedLevelsManifest = "GeneratedLevels.json";
