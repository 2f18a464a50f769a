// The image information block that mcn_main returns and the module descriptor it lists.
#pragma once

#include "module/module_entry.h"

extern const ImageInformation kImageInformation;
extern const ModuleDescriptor kModuleDescriptor;
