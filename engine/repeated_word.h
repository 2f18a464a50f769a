// Whether a generator object, as it stands, would draw one word for ever: SUBKEY with a key
// of 0, RANUNI at its zero fixed point (a seed or state that is a multiple of 2^31 - 1),
// a Twister or xorshift state of zeros. The doors that take values or snapshots from
// outside refuse such a set-up instead of handing out a generator that yields one word.
#pragma once

#include "engine/rng_object.h"

// True when the method's next 1,024 64-bit words are one word: more than three blocks of
// either Twister, whose states made of copies of one short pattern draw runs of one word
// (up to 156 of MT64's) and then go on, while a fixed point never does. The words are
// drawn from the state and then put back, so the object is left as it was; the first word
// that differs ends the drawing. A method that keeps no state (the hardware) never repeats.
bool rng_repeats_one_word(RngObject* object);
