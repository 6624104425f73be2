#pragma once
// An immutable list of values that many users hold at once (the decoded data of one accessor,
// read by every primitive or channel that names it), copied by reference.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace vz {

template <typename T>
class SharedValues {
  public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    SharedValues() = default;
    explicit SharedValues(std::shared_ptr<const std::vector<T>> values)
        : values_(std::move(values)) {}
    // Values of one user alone.
    SharedValues(std::vector<T> values)
        : values_(std::make_shared<const std::vector<T>>(std::move(values))) {}
    SharedValues(std::initializer_list<T> values) : SharedValues(std::vector<T>(values)) {}

    const std::vector<T>& all() const { return values_ ? *values_ : none(); }
    size_t size() const { return all().size(); }
    bool empty() const { return all().empty(); }
    const T* data() const { return all().data(); }
    const T& operator[](size_t i) const { return all()[i]; }
    const T& front() const { return all().front(); }
    const T& back() const { return all().back(); }
    const_iterator begin() const { return all().begin(); }
    const_iterator end() const { return all().end(); }
    // Whether both hold the very same list (not merely equal values).
    bool sharesWith(const SharedValues& other) const { return values_ && values_ == other.values_; }

  private:
    static const std::vector<T>& none() {
        static const std::vector<T> kNone;
        return kNone;
    }

    std::shared_ptr<const std::vector<T>> values_;
};

}  // namespace vz
