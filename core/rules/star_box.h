#pragma once
// The star box: every first clear adds three stars; the box empties, and pays its reward, when it is full.
// The first stages fill a small box so a new player sees the reward early.

namespace qv::rules {

constexpr int kStarsPerClear = 3;
constexpr int kFirstBoxStages = 5;  // stages below this fill the first box
constexpr int kFirstBoxSize = 15;
constexpr int kBoxSize = 30;

constexpr bool IsFirstBox(int stageNum) {
    return stageNum < kFirstBoxStages;
}
constexpr int BoxSize(bool isFirstBox) {
    return isFirstBox ? kFirstBoxSize : kBoxSize;
}

}  // namespace qv::rules
