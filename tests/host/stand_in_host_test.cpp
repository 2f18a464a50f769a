// The stand-in host's toolkit and machine data, and several hosts in one process.
#include <cpuid.h>
#include <gtest/gtest.h>

#include <cstring>

#include "host/character_tables.h"
#include "host/message_catalogue.h"
#include "host/stand_in_host.h"

namespace {

uint64_t processor_word(uint32_t query_size = 16) {
    uint64_t words[45] = {};
    stand_in::Host::active()->services()->toolkit->system_info(query_size, words, kQueryProcessor);
    return words[43];
}

TEST(StandInHostTest, ProcessorRecordCarriesTheRealFeatureWord) {
    stand_in::Host host;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    ASSERT_NE(__get_cpuid(1, &eax, &ebx, &ecx, &edx), 0);
    const auto* record = reinterpret_cast<const uint8_t*>(processor_word());
    ASSERT_NE(record, nullptr);
    uint32_t first = 1, features = 0;
    std::memcpy(&first, record, 4);
    std::memcpy(&features, record + 116, 4);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(features, ecx);

    host.set_rdrand_hidden(true);
    std::memcpy(&features, reinterpret_cast<const uint8_t*>(processor_word()) + 116, 4);
    EXPECT_EQ(features, ecx & ~(1u << 30));

    host.set_processor_record_present(false);
    EXPECT_EQ(processor_word(), 0u);
}

TEST(StandInHostTest, ClockIsTheFirstValueMinusTheSecond) {
    stand_in::Host host;
    HostToolkit* toolkit = host.services()->toolkit;
    double clock[2];
    host.set_fixed_clock(1234.5);
    toolkit->system_info(16, clock, kQueryClock);
    EXPECT_EQ(clock[0] - clock[1], 1234.5);
    host.set_fixed_clock(std::nullopt);
    toolkit->system_info(16, clock, kQueryClock);
    EXPECT_GT(clock[0] - clock[1], 1.5e9);  // seconds since 1970, after 2017
    EXPECT_EQ(host.clock_reads(), 2u);
}

TEST(StandInHostTest, TaskAndSystemDataComeFromTheSystem) {
    stand_in::Host host;
    HostToolkit* toolkit = host.services()->toolkit;
    const uint64_t* task = toolkit->task_info(toolkit);
    EXPECT_EQ(task[6] >> 32, static_cast<uint64_t>(getpid()));
    uint64_t block[25] = {};
    toolkit->system_info(8, block, kQuerySystemData);
    EXPECT_GT(block[4], 0u);  // total memory
    EXPECT_NE(block[5], 0u);  // free memory: the word the module mixes in
}

TEST(StandInHostTest, ToolkitPartsCanBeTakenAway) {
    stand_in::Host host;
    HostToolkit* toolkit = host.services()->toolkit;
    EXPECT_EQ(toolkit->log, host.log().host());
    ASSERT_NE(toolkit->case_mapper, nullptr);
    EXPECT_EQ(toolkit->case_mapper->to_upper(toolkit->case_mapper, u'\u00e9', 1), u'\u00c9');
    EXPECT_EQ(toolkit->case_mapper->to_upper(toolkit->case_mapper, u'\u00ff', 1), u'\u0178');
    EXPECT_EQ(toolkit->case_mapper->to_upper(toolkit->case_mapper, u'\u00f7', 1), u'\u00f7');
    host.set_log_present(false);
    host.set_case_mapper_present(false);
    EXPECT_EQ(toolkit->log, nullptr);
    EXPECT_EQ(toolkit->case_mapper, nullptr);
}

TEST(StandInHostTest, TranscoderWidensNarrowTextWithinItsRoom) {
    stand_in::Host host;
    HostTranscoder* transcoder = host.services()->toolkit->transcoder->transcoder;
    char16_t wide[4] = {};
    uint64_t produced = 0;
    EXPECT_EQ(transcoder->transcode(transcoder, "MT64", 4, wide, 8, &produced, 0), 0u);
    EXPECT_EQ(std::u16string_view(wide, 4), u"MT64");
    EXPECT_EQ(produced, 8u);
    EXPECT_EQ(transcoder->transcode(transcoder, "XOR128", 6, wide, 8, &produced, 0),
              stand_in::kHostTextCut);
    EXPECT_EQ(produced, 8u);
    host.set_transcode_status(0x803FC0AB);
    EXPECT_EQ(transcoder->transcode(transcoder, "A", 1, wide, 8, &produced, 0), 0x803FC0ABu);
}

TEST(StandInHostTest, ServicesTableHoldsTheHostsParts) {
    stand_in::Host host;
    HostServices* services = host.services();
    EXPECT_EQ(services->object_allocator, host.object_allocator().host());
    EXPECT_EQ(services->registration_allocator, host.registration_allocator().host());
    EXPECT_EQ(services->configuration, 0u);
    EXPECT_EQ(services->option_context[34], stand_in::Host::kOptionContextWord);
    EXPECT_EQ(host.session()->allocator, host.session_allocator().host());
    EXPECT_EQ(host.session()->slots, host.slots());
    for (const HostServiceId id :
         {kSvcOutOfMemory, kSvcReleasePattern, kSvcOptionText, kSvcGetOption, kSvcError,
          kSvcOptionContext, kSvcOptionFlag, kSvcSessionText, kSvcSetSessionSlot, kSvcParseInteger,
          kSvcMathError}) {
        EXPECT_NE(services->groups[id.group][id.entry], nullptr) << id.group << "," << id.entry;
    }
}

TEST(StandInHostTest, CharacterTablesFoldLettersAndClassifyBlanks) {
    EXPECT_EQ(stand_in::kCaseFold['R'], stand_in::kCaseFold['r']);
    EXPECT_EQ(stand_in::kCaseFold['*'], '*');
    EXPECT_EQ(stand_in::kCharClass[' '] & 0x08, 0x08);
    EXPECT_EQ(stand_in::kCharClass['\t'] & 0x08, 0x08);
    for (const char c : {'a', 'Z', '0', '9'}) EXPECT_NE(stand_in::kCharClass[c] & 0x07, 0) << c;
    for (const char c : {'_', '=', '*', ' '}) EXPECT_EQ(stand_in::kCharClass[c] & 0x07, 0) << c;
}

TEST(StandInHostTest, NewestHostIsActiveUntilItEnds) {
    stand_in::Host first;
    first.attach_in_process();
    {
        stand_in::Host second;
        EXPECT_EQ(stand_in::Host::active(), &second);
        EXPECT_EQ(host_services(), first.services());  // attaching is the test's choice
        second.attach_in_process();
        EXPECT_EQ(host_toolkit(), second.services()->toolkit);
    }
    EXPECT_EQ(stand_in::Host::active(), &first);
    EXPECT_EQ(host_services(), nullptr);  // the ended host detached itself
}

}  // namespace
