// The host's typed name-value settings store: doubles, 64-bit integers and wide texts
// under wide keys (compared exactly). It answers the toolkit's get and set calls with the
// store's status codes: 0x803FC26A for a key without a value, 0x803FC009 when the value
// held has another type (a set does not change the type of a value already held), and
// the stand-in's kHostNoRoom / kHostUnknownType (message_catalogue.h). A text read is cut
// to the room offered; a key that holds anything, the empty text included, is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace stand_in {

using SettingValue = std::variant<double, int64_t, std::u16string>;

class SettingsStore {
  public:
    void set(std::u16string_view key, SettingValue value) { values_[std::u16string(key)] = value; }
    void erase(std::u16string_view key) { values_.erase(std::u16string(key)); }
    std::optional<SettingValue> get(std::u16string_view key) const;
    // Every later get and set of the key answers this status (0 clears the fault).
    void fail_key(std::u16string_view key, uint32_t status);

    // Calls made by the module: is_set, get and set together.
    size_t access_count() const { return accesses_; }

    // The toolkit's operations. A key length of 0 or less means NUL-terminated.
    bool is_set(const char16_t* key, int64_t key_length);
    uint32_t read(const char16_t* key, int64_t key_length, int32_t type, void* buffer,
                  uint64_t* size);
    uint32_t write(const char16_t* key, int64_t key_length, int32_t type, const void* buffer,
                   uint64_t size);

  private:
    std::map<std::u16string, SettingValue, std::less<>> values_;
    std::map<std::u16string, uint32_t, std::less<>> faults_;
    size_t accesses_ = 0;
};

}  // namespace stand_in
