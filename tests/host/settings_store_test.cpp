// The settings store, reached through the toolkit's get and set calls as the module
// makes them.
#include <gtest/gtest.h>

#include <cstring>

#include "host/message_catalogue.h"
#include "host/stand_in_host.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    uint32_t get(const char16_t* key, int32_t type, void* buffer, uint64_t* size) {
        return toolkit_->yvNameValueGet(toolkit_, key, 0, type, buffer, size);
    }
    uint32_t set(const char16_t* key, int32_t type, const void* buffer, uint64_t size) {
        return toolkit_->yvNameValueSet(toolkit_, key, 0, 1, type, buffer, size, 0, 0);
    }

    stand_in::Host host_;
    stand_in::SettingsStore& store_ = host_.settings();
    HostToolkit* toolkit_ = host_.services()->toolkit;
};

TEST_F(SettingsStoreTest, KeepsEachTypeAsWritten) {
    const double real = 2.5;
    const int64_t whole = -666;
    EXPECT_EQ(set(u"D", kValueDouble, &real, 8), 0u);
    EXPECT_EQ(set(u"I", kValueInteger, &whole, 8), 0u);
    EXPECT_EQ(set(u"T", kValueText, u"ALL", 6), 0u);
    EXPECT_EQ(store_.get(u"D"), stand_in::SettingValue(2.5));
    EXPECT_EQ(store_.get(u"I"), stand_in::SettingValue(int64_t{-666}));
    EXPECT_EQ(store_.get(u"T"), stand_in::SettingValue(std::u16string(u"ALL")));

    int64_t read = 0;
    uint64_t size = 8;
    EXPECT_EQ(get(u"I", kValueInteger, &read, &size), 0u);
    EXPECT_EQ(read, -666);
    EXPECT_EQ(size, 8u);
}

TEST_F(SettingsStoreTest, AnswersWithTheStoreStatusCodes) {
    store_.set(u"I", int64_t{12});
    store_.set(u"T", std::u16string(u"12"));
    double real = 0;
    uint64_t size = 8;
    EXPECT_EQ(get(u"MISSING", kValueDouble, &real, &size), kStoreNoValue);
    EXPECT_EQ(size, 0u);
    size = 8;
    EXPECT_EQ(get(u"I", kValueDouble, &real, &size), kStoreOtherType);
    size = 8;
    EXPECT_EQ(get(u"T", kValueInteger, &real, &size), kStoreOtherType);
    size = 4;
    EXPECT_EQ(get(u"I", kValueInteger, &real, &size), stand_in::kHostNoRoom);
    size = 8;
    EXPECT_EQ(get(u"I", 7, &real, &size), stand_in::kHostUnknownType);

    // A write does not change the type of a value already held.
    const int64_t eleven = 11;
    EXPECT_EQ(set(u"T", kValueInteger, &eleven, 8), kStoreOtherType);
    EXPECT_EQ(store_.get(u"T"), stand_in::SettingValue(std::u16string(u"12")));
    EXPECT_EQ(set(u"T", kValueText, u"11", 4), 0u);
    EXPECT_EQ(store_.get(u"T"), stand_in::SettingValue(std::u16string(u"11")));
}

TEST_F(SettingsStoreTest, CutsTextToTheRoomOffered) {
    store_.set(u"T", std::u16string(u"ABCDEF"));
    char16_t buffer[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    uint64_t size = 7;  // bytes: three whole characters
    EXPECT_EQ(get(u"T", kValueText, buffer, &size), 0u);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::u16string_view(buffer, 4), u"ABCx");
    size = 0;
    EXPECT_EQ(get(u"T", kValueText, buffer, &size), 0u);
    EXPECT_EQ(size, 0u);
}

TEST_F(SettingsStoreTest, MeasuresKeysOrTakesTheLengthGiven) {
    store_.set(u"OSENV", std::u16string(u"short"));
    EXPECT_TRUE(toolkit_->is_set(toolkit_, u"OSENV.QEL_RNG_METHOD", 5));
    EXPECT_FALSE(toolkit_->is_set(toolkit_, u"OSENV.QEL_RNG_METHOD", 0));
    EXPECT_FALSE(toolkit_->is_set(toolkit_, u"osenv", -1));  // keys compare exactly
}

TEST_F(SettingsStoreTest, EmptyTextIsAValueUntilErased) {
    EXPECT_EQ(set(u"T", kValueText, nullptr, 0), 0u);
    EXPECT_TRUE(toolkit_->is_set(toolkit_, u"T", 0));
    store_.erase(u"T");
    EXPECT_FALSE(toolkit_->is_set(toolkit_, u"T", 0));
}

TEST_F(SettingsStoreTest, FailingKeyAnswersItsStatusUntilCleared) {
    store_.set(u"K", int64_t{1});
    store_.fail_key(u"K", 0x803FC0AA);
    int64_t value = 0;
    uint64_t size = 8;
    EXPECT_EQ(get(u"K", kValueInteger, &value, &size), 0x803FC0AAu);
    EXPECT_EQ(set(u"K", kValueInteger, &value, 8), 0x803FC0AAu);
    store_.fail_key(u"K", 0);
    size = 8;
    EXPECT_EQ(get(u"K", kValueInteger, &value, &size), 0u);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(store_.access_count(), 3u);  // the toolkit's calls, not the test's own
}

}  // namespace
