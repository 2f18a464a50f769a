#include "host/message_catalogue.h"

#include "module/func_env.h"
#include "module/pattern_table.h"
#include "settings/message_ids.h"

namespace stand_in {

namespace {

struct CatalogueEntry {
    uint32_t number;
    const char16_t* text;
};

constexpr CatalogueEntry kCatalogue[] = {
    // Engine messages.
    {kMsgSeedNotTaken, u"The seed %.17g was ignored: the method %s takes no seed."},
    {kMsgSeedReplaced,
     u"The seed %.17g is not a whole number from 1 to %llu; the method %s uses the seed %llu "
     u"(0x%llx) instead."},
    {kMsgMappedSeedOutOfRange,
     u"The seed %.17g, mapped into the range 1 to %llu, gave %.17g, which lies outside it."},
    {kMsgKeyNotTaken, u"The key %.17g was ignored: the method %s takes no key."},
    {kMsgKeyDoubleInvalid,
     u"The key %.17g is not a whole number from 0 to %llu, as the method %s requires."},
    {kMsgKeyOutOfRange, u"The key %llu is above %llu, the largest key the method %s allows."},
    {kMsgAnnounce, u"The random number generator %hs is in use."},
    {kMsgAnnounceSeed, u"The random number generator %hs is in use with the seed %llu (0x%llx)."},
    {kMsgAnnounceSeedKey,
     u"The random number generator %hs is in use with the seed %llu (0x%llx) and the key %llu "
     u"(0x%llx)."},
    {kMsgInstalled, u"Installed the random number generator %hs."},
    {kMsgStateSize, u"The random number generator %hs keeps %llu bytes of state."},
    {kMsgBadIntegerText,
     u"The value '%.*S' of the setting %.*S is not a whole number from %lli to %lli."},
    {kMsgBadKeyword,
     u"The value '%.*S' of the setting %.*S is none of its keywords; the setting was cleared."},
    {kMsgBudgetUsedUp,
     u"The message limit %.*S is used up; further messages of its kind are suppressed."},
    // Engine status codes.
    {kStatusUnknownMethod,
     u"The method name is not recognised or too long; the default method was installed."},
    {kStatusNoHardware,
     u"This processor has no hardware random generator; the default method was installed."},
    {kStatusSeedNotTaken, u"A seed was given to a method that takes no seed."},
    {kStatusKeyNotTaken, u"A key was given to a method that takes no key."},
    {kStatusKeyOutOfRange, u"The key is out of range for the method."},
    {kStatusNoObject, u"No generator object was given."},
    // Module status codes.
    {kStatusOutOfMemory, u"Out of memory while building the session's function environment."},
    {kStatusNoPattern, u"The pattern identifier names no pattern."},
    // Settings store status codes.
    {kStoreNoValue, u"The setting has no value."},
    {kStoreOtherType, u"The setting holds a value of another type."},
    {kStoreOtherTypeToo, u"The setting holds a value of another type."},
    // The stand-in host's own status codes.
    {kHostNoRoom, u"The buffer offered is too small for the value."},
    {kHostUnknownOption, u"The option is not known."},
    {kHostTextCut, u"The text was cut to the room offered."},
    {kHostUnknownType, u"The value type is not known."},
    {kHostBadSlot, u"The session slot is outside the slot area."},
};

}  // namespace

const char16_t* catalogue_text(uint32_t number) {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.number == number) return entry.text;
    }
    return nullptr;
}

}  // namespace stand_in
