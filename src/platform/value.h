#pragma once
// Typed values for component fields, as a scene package or a test writes them (JSON-shaped).
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vz {

class Value {
  public:
    using Array = std::vector<Value>;
    using Members = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int n) : v_(double(n)) {}
    Value(double n) : v_(n) {}
    Value(float n) : v_(double(n)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Members m) : v_(std::move(m)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isArray() const { return std::holds_alternative<Array>(v_); }
    bool isObject() const { return std::holds_alternative<Members>(v_); }

    // Typed access; nullptr when the value holds another type.
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const double* asNumber() const { return std::get_if<double>(&v_); }
    const std::string* asString() const { return std::get_if<std::string>(&v_); }
    const Array* asArray() const { return std::get_if<Array>(&v_); }
    const Members* asObject() const { return std::get_if<Members>(&v_); }
    // Member of an object value; nullptr when absent or not an object.
    const Value* member(std::string_view key) const;

    // "null", "boolean", "number", "text", "array" or "object", for problem reports.
    const char* typeName() const;

  private:
    std::variant<std::monostate, bool, double, std::string, Array, Members> v_;
};

}  // namespace vz
