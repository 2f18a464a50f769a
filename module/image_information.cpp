#include "module/image_information.h"

#include "module/build_settings.h"
#include "module/registration.h"

// A text too long for its field does not compile.
const ModuleDescriptor kModuleDescriptor = {
    0xFFFF0000, 1024, 1024, QELRNG_IMAGE_NAME, &register_routines, 1, 9683, 0x2201F901, 15,
};

const ImageInformation kImageInformation = {
    "QEL_Image_Information=",      kImageMagic,         8,
    QELRNG_SHORT_RELEASE,          QELRNG_LONG_RELEASE, QELRNG_BUILD_DATE,
    kImageInformation.descriptors, QELRNG_LEGAL_NOTICE, "001",
    {&kModuleDescriptor, nullptr},
};
