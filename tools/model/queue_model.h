#pragma once
// The queue of seven without animation: a picked type stands right after the last of its kind, and a
// completed three leaves at once.

#include <array>
#include <cstdint>

#include "core/rules/board_rules.h"

namespace qv::model {

enum class AddResult { kRefused, kPlaced, kMatched };

class QueueModel {
  public:
    QueueModel() { slots_.fill(-1); }

    // Refused when all seven slots are filled; a completed three is removed before this returns.
    AddResult Add(int type);

    int Size() const { return size_; }
    bool IsFull() const { return size_ == rules::kQueueLength; }
    int Slot(int index) const { return slots_[index]; }  // -1 for an empty slot
    int CountOf(int type) const;
    bool operator==(const QueueModel&) const = default;

  private:
    std::array<int8_t, rules::kQueueLength> slots_;
    int8_t size_ = 0;
};

}  // namespace qv::model
