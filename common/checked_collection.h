// Collections that own their items and answer misuse (an index outside the collection) with the
// message "Listenfehler!" through the prompter and a neutral result, never by ending the program.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Shows "Listenfehler!" (error, OK) through the current prompter.
void ReportListError();

// An unsorted collection in insertion order.
template <typename T>
class CheckedCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  // The item at `index`, or nullptr after reporting a list error.
  T* At(int index) { return ValidIndex(index, Count()) ? items_[index].get() : nullptr; }
  const T* At(int index) const { return ValidIndex(index, Count()) ? items_[index].get() : nullptr; }

  // Appends `item`; returns its index.
  int Insert(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }

  // Inserts `item` before `index` (Count() appends); false after reporting a list error.
  bool AtInsert(int index, std::unique_ptr<T> item) {
    if (!ValidIndex(index, Count() + 1)) return false;
    items_.insert(items_.begin() + index, std::move(item));
    return true;
  }

  // Takes the item at `index` out of the collection and hands it to the caller; nullptr after
  // reporting a list error.
  std::unique_ptr<T> AtRemove(int index) {
    if (!ValidIndex(index, Count())) return nullptr;
    std::unique_ptr<T> item = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return item;
  }

  // Removes and frees the item at `index`; false after reporting a list error.
  bool AtFree(int index) { return AtRemove(index) != nullptr; }

  void FreeAll() { items_.clear(); }

  // The index of `item`, or -1.
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i) {
      if (items_[i].get() == item) return i;
    }
    return -1;
  }

  // The first item for which `predicate` holds, or nullptr.
  template <typename Predicate>
  T* FirstThat(Predicate predicate) const {
    for (const auto& item : items_) {
      if (predicate(*item)) return item.get();
    }
    return nullptr;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  static bool ValidIndex(int index, int limit) {
    if (index >= 0 && index < limit) return true;
    ReportListError();
    return false;
  }

  std::vector<std::unique_ptr<T>> items_;
};

// A collection kept in the order of `Less`, which allows equal items: a new item goes after the
// equal ones already there, so equal items keep the order in which they came.
template <typename T, typename Less>
class CheckedSortedCollection : public CheckedCollection<T> {
 public:
  explicit CheckedSortedCollection(Less less = Less()) : less_(std::move(less)) {}

  // Inserts `item` at its place; returns its index. Queries hand most items in order, so an item
  // not below the last is appended without a search.
  int Insert(std::unique_ptr<T> item) {
    auto& items = this->items_;
    if (items.empty() || !less_(*item, *items.back())) {
      items.push_back(std::move(item));
      return this->Count() - 1;
    }
    auto place = std::upper_bound(items.begin(), items.end(), item,
                                  [this](const auto& a, const auto& b) { return less_(*a, *b); });
    const int index = static_cast<int>(place - items.begin());
    items.insert(place, std::move(item));
    return index;
  }

  // The index of the first item not less than `probe`; *found tells whether it equals `probe`.
  int Search(const T& probe, bool* found) const {
    const auto& items = this->items_;
    auto place =
        std::lower_bound(items.begin(), items.end(), probe, [this](const auto& a, const T& b) { return less_(*a, b); });
    *found = place != items.end() && !less_(probe, **place);
    return static_cast<int>(place - items.begin());
  }

 private:
  Less less_;
};

// Lines of a list box, kept in the order in which they were added.
using InsertionOrderList = CheckedCollection<std::string>;
