#pragma once
// The records of a stage database in stage order, held as views: into the text they were read from when
// that text lasts as long as the program (the database compiled in, or the one --stage-db read), and into
// copies of their own otherwise. Reading the 1,500 records at start then copies nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::rules {

class StageRecords {
  public:
    using const_iterator = std::vector<std::string_view>::const_iterator;
    using iterator = const_iterator;
    using value_type = std::string_view;

    StageRecords() = default;
    // Copies of these records, as a test or the editor sets them.
    StageRecords(const std::vector<std::string>& records);  // NOLINT: a list of records stands for one
    StageRecords(size_t count, std::string_view record);

    size_t size() const { return views_.size(); }
    bool empty() const { return views_.empty(); }
    std::string_view operator[](size_t stage) const { return views_[stage]; }
    std::string_view back() const { return views_.back(); }
    const_iterator begin() const { return views_.begin(); }
    const_iterator end() const { return views_.end(); }

    // A record that stays valid as long as the program runs: kept as the view.
    void AppendLasting(std::string_view record) { views_.push_back(record); }
    // A record that may not outlive the call: kept as a copy.
    void AppendCopy(std::string_view record);
    // The list shortened to its first `count` records (a list is never lengthened with blanks).
    void Truncate(size_t count);
    // Keeps `text` alive with the records: their views may point into it.
    void Hold(std::shared_ptr<const std::string> text) { held_.push_back(std::move(text)); }

    friend bool operator==(const StageRecords& a, const std::vector<std::string>& b);

  private:
    std::vector<std::string_view> views_;
    // What the views that are not into a lasting text point into; shared, so a copied list stays valid.
    std::vector<std::shared_ptr<const std::string>> held_;
};

}  // namespace qv::rules
