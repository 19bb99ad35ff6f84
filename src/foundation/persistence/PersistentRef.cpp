#include "foundation/persistence/PersistentRef.h"

std::optional<std::vector<uint8_t>> PersistentRef::Encode() const {
    // Held while encoding, so an object shared through std::shared_ptr cannot die meanwhile.
    const std::shared_ptr<const void> keep = m_Life.lock();
    if (keep == nullptr || m_Encode == nullptr) {
        return std::nullopt;
    }
    return m_Encode(m_Object);
}
