/*
 * Keeps equal types side by side, so a completed three is one block that Add can cut out.
 */
#include "tools/model/queue_model.h"

#include <algorithm>

namespace qv::model {

int QueueModel::CountOf(int type) const {
    return static_cast<int>(std::count(slots_.begin(), slots_.begin() + size_, type));
}

AddResult QueueModel::Add(int type) {
    if (IsFull()) return AddResult::kRefused;
    int last = -1;
    for (int i = 0; i < size_; ++i)
        if (slots_[i] == type) last = i;
    const int at = last < 0 ? size_ : last + 1;
    // The full check above guarantees a free slot for this shift. Adding 5 to 5 5 7 gives 5 5 5 7,
    // and the cut leaves 7.
    std::copy_backward(slots_.begin() + at, slots_.begin() + size_, slots_.begin() + size_ + 1);
    slots_[at] = static_cast<int8_t>(type);
    ++size_;
    if (CountOf(type) < rules::kMatchCount) return AddResult::kPlaced;

    // Tiles of one type stand together, so the three end at the new one.
    const int first = at - (rules::kMatchCount - 1);
    std::copy(slots_.begin() + at + 1, slots_.begin() + size_, slots_.begin() + first);
    size_ = static_cast<int8_t>(size_ - rules::kMatchCount);
    // Equality compares all slots, so vacated ones must return to -1.
    std::fill(slots_.begin() + size_, slots_.end(), int8_t{-1});
    return AddResult::kMatched;
}

}  // namespace qv::model
