#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

// Entries ordered by wake time, earliest first; equal times keep the order they were pushed in.
// An entry needs `double wake`, `std::uint64_t seq` and `bool Stale() const`. Stale entries
// (their waiter went away) are not searched out on removal: they are dropped when they reach
// the top, or swept when the heap has doubled since the last sweep.
template <class Entry>
class WakeHeap {
 public:
  void Push(Entry entry) {
    entry.seq = nextSeq_++;
    entries_.push_back(std::move(entry));
    std::push_heap(entries_.begin(), entries_.end(), Later{});
    if (entries_.size() >= sweepAt_) Sweep();
  }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const Entry& top() const { return entries_.front(); }
  // The sequence number the next pushed entry gets: entries pushed from here on compare above it.
  std::uint64_t nextSeq() const { return nextSeq_; }

  Entry Pop() {
    std::pop_heap(entries_.begin(), entries_.end(), Later{});
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    return entry;
  }

  // Moves every entry out (the heap is left empty).
  std::vector<Entry> TakeAll() {
    std::vector<Entry> all;
    all.swap(entries_);
    sweepAt_ = kMinSweep;
    return all;
  }

 private:
  static constexpr std::size_t kMinSweep = 64;

  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.wake > b.wake || (a.wake == b.wake && a.seq > b.seq);
    }
  };

  void Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return e.Stale(); });
    std::make_heap(entries_.begin(), entries_.end(), Later{});
    sweepAt_ = std::max(kMinSweep, entries_.size() * 2);
  }

  std::vector<Entry> entries_;
  std::uint64_t nextSeq_ = 0;
  std::size_t sweepAt_ = kMinSweep;
};

}  // namespace engine::detail
