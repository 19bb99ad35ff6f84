/*
 * Defines shared wait objects in two groups: constants built during static initialization, and a
 * map filled on demand. A lookup registers the map's reset once per process, then finds or inserts
 * the entry for the duration's bit pattern. Emptying the map destroys its entries, so references
 * taken from it must be fetched again afterwards, while the constants are unaffected.
 */
#include "foundation/WaitForSecondCache.h"

#include <bit>

#include "engine/StaticTables.h"

const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_MIN{0.05f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_ZERO_POINT_ONE{0.1f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_QUARTER{0.25f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_ZERO_POINT_THIRTY_FIVE{0.35f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_HAFT{0.5f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_ONE{1.0f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_ONE_POINT_FIVE{1.5f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_TWO{2.0f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_THREE{3.0f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_FOUR{4.0f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_FIVE{5.0f};
const engine::WaitForSeconds WaitForSecondCache::WAIT_TIME_EIGHT{8.0f};

const engine::WaitForSecondsRealtime WaitForSecondCache::WAIT_REAL_ZERO_POINT_ONE{0.1f};
const engine::WaitForSecondsRealtime WaitForSecondCache::WAIT_REAL_TWO{2.0f};
const engine::WaitForSecondsRealtime WaitForSecondCache::WAIT_REAL_ONE{1.0f};
const engine::WaitForSecondsRealtime WaitForSecondCache::WAIT_REAL_THREE{3.0f};

std::unordered_map<std::uint32_t, engine::WaitForSeconds> WaitForSecondCache::_dictionaryWPS;

const engine::WaitForSeconds& WaitForSecondCache::GetWFSCache(float key) {
    // The first request also arranges for the cache to be emptied with the world.
    static const bool resetRegistered = (engine::RegisterStaticReset(&Reset), true);
    static_cast<void>(resetRegistered);
    // try_emplace builds a wait only for a new key and otherwise leaves the stored object in
    // place. Using the bits as key also lets a NaN find its entry again, which a float key could
    // not do because NaN never equals itself.
    return _dictionaryWPS.try_emplace(std::bit_cast<std::uint32_t>(key), key).first->second;
}

std::size_t WaitForSecondCache::CachedCount() {
    return _dictionaryWPS.size();
}

void WaitForSecondCache::Reset() {
    _dictionaryWPS.clear();
}
