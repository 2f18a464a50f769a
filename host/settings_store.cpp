#include "host/settings_store.h"

#include <algorithm>
#include <cstring>

#include "host/message_catalogue.h"
#include "module/host_services.h"

namespace stand_in {

namespace {

std::u16string_view key_view(const char16_t* key, int64_t key_length) {
    if (key == nullptr) return {};
    if (key_length <= 0) return key;
    return {key, static_cast<size_t>(key_length)};
}

// The store type code of a value: 2 double, 3 integer, 4 text.
int32_t type_of(const SettingValue& value) {
    static constexpr int32_t kTypes[] = {kValueDouble, kValueInteger, kValueText};
    return kTypes[value.index()];
}

bool known_type(int32_t type) {
    return type == kValueDouble || type == kValueInteger || type == kValueText;
}

}  // namespace

std::optional<SettingValue> SettingsStore::get(std::u16string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void SettingsStore::fail_key(std::u16string_view key, uint32_t status) {
    if (status == 0)
        faults_.erase(std::u16string(key));
    else
        faults_[std::u16string(key)] = status;
}

bool SettingsStore::is_set(const char16_t* key, int64_t key_length) {
    ++accesses_;
    return values_.find(key_view(key, key_length)) != values_.end();
}

uint32_t SettingsStore::read(const char16_t* key, int64_t key_length, int32_t type, void* buffer,
                             uint64_t* size) {
    ++accesses_;
    const std::u16string_view name = key_view(key, key_length);
    if (size == nullptr) return kHostNoRoom;
    const uint64_t room = *size;
    *size = 0;
    if (const auto fault = faults_.find(name); fault != faults_.end()) return fault->second;
    const auto found = values_.find(name);
    if (found == values_.end()) return kStoreNoValue;
    if (!known_type(type)) return kHostUnknownType;
    if (type_of(found->second) != type) return kStoreOtherType;
    if (const auto* text = std::get_if<std::u16string>(&found->second)) {
        const uint64_t bytes = std::min<uint64_t>(text->size() * 2, room & ~uint64_t{1});
        std::memcpy(buffer, text->data(), bytes);
        *size = bytes;
        return 0;
    }
    if (room < 8) return kHostNoRoom;
    if (const auto* real = std::get_if<double>(&found->second))
        std::memcpy(buffer, real, 8);
    else
        std::memcpy(buffer, &std::get<int64_t>(found->second), 8);
    *size = 8;
    return 0;
}

uint32_t SettingsStore::write(const char16_t* key, int64_t key_length, int32_t type,
                              const void* buffer, uint64_t size) {
    ++accesses_;
    const std::u16string_view name = key_view(key, key_length);
    if (const auto fault = faults_.find(name); fault != faults_.end()) return fault->second;
    if (!known_type(type)) return kHostUnknownType;
    const auto found = values_.find(name);
    if (found != values_.end() && type_of(found->second) != type) return kStoreOtherType;
    SettingValue value;
    if (type == kValueText) {
        const auto* text = static_cast<const char16_t*>(buffer);
        value = size < 2 ? std::u16string() : std::u16string(text, size / 2);
    } else if (size < 8) {
        return kHostNoRoom;
    } else if (type == kValueDouble) {
        double number;
        std::memcpy(&number, buffer, 8);
        value = number;
    } else {
        int64_t number;
        std::memcpy(&number, buffer, 8);
        value = number;
    }
    values_.insert_or_assign(std::u16string(name), std::move(value));
    return 0;
}

}  // namespace stand_in
