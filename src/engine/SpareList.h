#pragma once

#include <utility>
#include <vector>

namespace engine {

// The storage of a list kept for the next time, for code that builds a short-lived list during
// play and may run again before it is done with it (a handler that re-enters). Take hands out
// the kept storage, empty; Give takes it back. A Take while the storage is out (the re-entering
// call) gets a new list, and the larger of the two is kept.
template <class T>
class SpareList {
public:
    [[nodiscard]] std::vector<T> Take() {
        std::vector<T> list = std::move(m_Kept);
        m_Kept = {};
        list.clear();
        return list;
    }
    void Give(std::vector<T>&& list) {
        list.clear();
        if (list.capacity() > m_Kept.capacity()) {
            m_Kept = std::move(list);
        }
    }

private:
    std::vector<T> m_Kept;
};

}  // namespace engine
