// The installers of the nineteen generator methods. Each fills a method record whole.
#pragma once

#include "engine/rng_method.h"

extern "C" {
void install_xor64(RngMethod* record);
void install_xor128(RngMethod* record);
void install_xor1024(RngMethod* record);
void install_xor4096(RngMethod* record);
void install_xorgens(RngMethod* record);
void install_mh3(RngMethod* record);
void install_pcg64i(RngMethod* record);
void install_pcg32i(RngMethod* record);
void install_mt1998(RngMethod* record);
void install_mt2002(RngMethod* record);  // the record named "MT32"
void install_mthybrid(RngMethod* record);
void install_mt64(RngMethod* record);
void install_ranuni(RngMethod* record);
void install_fry2x64(RngMethod* record);
void install_fry2x32(RngMethod* record);
void install_fry4x64(RngMethod* record);
void install_subkey32(RngMethod* record);
void install_subkey64(RngMethod* record);
void install_rdrand(RngMethod* record);
}
