// libqelrng.so as the host sees it: loaded with dlopen, started with mcn_main, read
// through its static blocks and registration records.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "elf_symbols.h"
#include "host/loaded_module.h"
#include "host/stand_in_host.h"
#include "module/build_settings.h"
#include "module/module_entry.h"

namespace {

class ModuleLibraryTest : public ::testing::Test {
  protected:
    // The address the library was loaded at, found through one of its symbols.
    uintptr_t load_base() const {
        Dl_info info{};
        EXPECT_NE(dladdr(module_.symbol("mcn_main"), &info), 0);
        return reinterpret_cast<uintptr_t>(info.dli_fbase);
    }

    RegistrationHandlerFn handler() const { return image_->descriptors[0]->registration_handler; }

    stand_in::Host host_;
    stand_in::LoadedModule module_{QELRNG_MODULE_PATH};
    const ImageInformation* image_ = module_.main(host_);
};

template <size_t N>
void put_text(std::array<uint8_t, N>& bytes, size_t at, const char* text) {
    std::memcpy(bytes.data() + at, text, std::strlen(text));
}

template <size_t N, class T>
void put_word(std::array<uint8_t, N>& bytes, size_t at, T word) {
    std::memcpy(bytes.data() + at, &word, sizeof word);
}

TEST_F(ModuleLibraryTest, ImageInformationBlockMatchesByteForByte) {
    ASSERT_NE(image_, nullptr);
    const auto* actual = reinterpret_cast<const uint8_t*>(image_);
    uint64_t notice = 0, descriptor = 0;
    std::memcpy(&notice, actual + 96, 8);
    std::memcpy(&descriptor, actual + 112, 8);

    std::array<uint8_t, 128> expected{};
    put_text(expected, 0, "QEL_Image_Information=");
    put_word(expected, 24, uint32_t{0xB0BDEBED});
    put_word(expected, 28, uint32_t{8});
    put_text(expected, 32, QELRNG_SHORT_RELEASE);
    put_text(expected, 38, QELRNG_LONG_RELEASE);
    put_text(expected, 58, QELRNG_BUILD_DATE);
    put_word(expected, 88, reinterpret_cast<uint64_t>(actual + 112));
    put_word(expected, 96, notice);
    put_text(expected, 104, "001");
    put_word(expected, 112, descriptor);
    EXPECT_EQ(std::vector<uint8_t>(actual, actual + 128),
              std::vector<uint8_t>(expected.begin(), expected.end()));

    EXPECT_STREQ(reinterpret_cast<const char*>(notice), QELRNG_LEGAL_NOTICE);
    // The build date reads like "Jan 05 2025".
    const std::string date(QELRNG_BUILD_DATE);
    ASSERT_EQ(date.size(), 11u);
    EXPECT_TRUE(std::isupper(date[0]) && std::islower(date[1]) && std::islower(date[2]));
    EXPECT_TRUE(std::all_of(date.begin() + 7, date.end(), ::isdigit)) << date;
}

TEST_F(ModuleLibraryTest, DescriptorMatchesByteForByte) {
    const auto* actual = reinterpret_cast<const uint8_t*>(image_->descriptors[0]);
    uint64_t handler_word = 0;
    std::memcpy(&handler_word, actual + 24, 8);
    EXPECT_NE(handler_word, 0u);

    std::array<uint8_t, 48> expected{};
    put_word(expected, 0, uint32_t{0xFFFF0000});
    put_word(expected, 4, uint32_t{1024});
    put_word(expected, 8, uint32_t{1024});
    put_text(expected, 12, QELRNG_IMAGE_NAME);
    put_word(expected, 24, handler_word);
    put_word(expected, 32, uint32_t{1});
    put_word(expected, 36, uint32_t{9683});
    put_word(expected, 40, uint32_t{0x2201F901});
    put_word(expected, 44, uint32_t{15});
    EXPECT_EQ(std::vector<uint8_t>(actual, actual + 48),
              std::vector<uint8_t>(expected.begin(), expected.end()));
}

TEST_F(ModuleLibraryTest, UnknownRegistrationTypesGiveNullAndAllocateNothing) {
    for (const int64_t type : {0, 3, -1, 4}) EXPECT_EQ(handler()(type), nullptr) << type;
    EXPECT_TRUE(host_.registration_allocator().allocations().empty());
}

TEST_F(ModuleLibraryTest, NamesRecordAnnouncesRxfree) {
    const auto* names = static_cast<const RoutineNames*>(handler()(kRegisterNames));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count, 1);
    EXPECT_STREQ(names->name, "RXFREE");
    const auto& asked = host_.registration_allocator().allocations();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size, 16u);
    EXPECT_EQ(asked[0].flags, kAllocZeroed);
    EXPECT_TRUE(host_.registration_allocator().is_live(names));
}

TEST_F(ModuleLibraryTest, EntryPointsRecordHoldsRxfreeAfterAZeroWord) {
    const auto* words = static_cast<const uint64_t*>(handler()(kRegisterEntryPoints));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0], 0u);
    const std::vector<ElfSymbol> symbols = read_elf_symbols(QELRNG_MODULE_PATH, false);
    const auto rxfree = std::find_if(symbols.begin(), symbols.end(), [](const ElfSymbol& s) {
        return s.name == "RXFREE" && s.defined;
    });
    ASSERT_NE(rxfree, symbols.end());
    EXPECT_EQ(words[1], load_base() + rxfree->value);
    const auto& asked = host_.registration_allocator().allocations();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size, 16u);
    EXPECT_EQ(asked[0].flags, kAllocZeroed);
}

TEST_F(ModuleLibraryTest, RegistrationOutOfMemoryIsReportedAndGivesNull) {
    for (const int64_t type : {kRegisterNames, kRegisterEntryPoints}) {
        host_.registration_allocator().fail_allocation(1);
        EXPECT_EQ(handler()(type), nullptr) << type;
    }
    const std::vector<stand_in::ServiceCall> reports = host_.calls_named("host_out_of_memory");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].args, (std::vector<int64_t>{1016, 0}));
    EXPECT_TRUE(host_.group_used(39));
}

TEST_F(ModuleLibraryTest, MainKeepsTheLatestServicesTable) {
    stand_in::Host second;
    EXPECT_EQ(module_.main(second), image_);
    ASSERT_NE(handler()(kRegisterNames), nullptr);
    EXPECT_EQ(second.registration_allocator().allocations().size(), 1u);
    EXPECT_TRUE(host_.registration_allocator().allocations().empty());
}

TEST_F(ModuleLibraryTest, VersionRecordHoldsTheBuildsTexts) {
    std::array<uint64_t, kVersionRecordWords + 1> record;
    record.fill(0xAAAAAAAAAAAAAAAA);
    EXPECT_EQ(module_.version(record.data()), 0u);
    const auto text = [&record](int word) {
        return std::string(reinterpret_cast<const char*>(record[word - 1]));
    };
    EXPECT_EQ(text(1), QELRNG_LONG_RELEASE);
    EXPECT_EQ(text(2), QELRNG_BUILD_TREE);
    EXPECT_EQ(record[3], static_cast<uint64_t>(QELRNG_BUILD_TIME));
    EXPECT_EQ(text(5), "base");
    EXPECT_EQ(text(6), QELRNG_BUILD_COMPONENT);
    EXPECT_EQ(text(7), "base");
    EXPECT_EQ(text(8), QELRNG_BUILD_ID);
    EXPECT_EQ(text(10), "version");
    EXPECT_EQ(text(11), "::");
    for (const int empty : {3, 9, 12, 14}) EXPECT_EQ(text(empty), "") << empty;
    const auto padded = [](const std::string& prefix, const std::string& value) {
        return prefix + value + std::string(65 - prefix.size() - value.size(), ' ');
    };
    EXPECT_EQ(text(13), padded("QEL_VERSION_HOTFIX_NUMBER=", QELRNG_HOTFIX));
    EXPECT_EQ(text(15), padded("VERCON_IMAGE_DESCRIPTION=", QELRNG_IMAGE_DESCRIPTION));
    EXPECT_EQ(text(16), QELRNG_PLATFORM);
    EXPECT_EQ(text(17), QELRNG_BUILD_DATE_TIME);
    for (int word = 18; word <= kVersionRecordWords; ++word)
        EXPECT_EQ(record[word - 1], 0u) << word;
    EXPECT_EQ(record[kVersionRecordWords], 0xAAAAAAAAAAAAAAAAu);  // nothing past the 26 words
}

TEST(ModuleExportsTest, OnlyTheTwoEntryPointsLeaveTheLibrary) {
    std::set<std::string> exported;
    for (const ElfSymbol& s : read_elf_symbols(QELRNG_MODULE_PATH, true)) {
        if (s.defined && s.global) exported.insert(s.name);
    }
    EXPECT_EQ(exported, (std::set<std::string>{"mcn_main", "yvvercn1"}));
}

}  // namespace
