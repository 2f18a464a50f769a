# The texts and times the module's static blocks carry: release texts, build date and
# time, legal notice, image name and the build's identity. Each is a cache variable, so a
# release build can set it; the times follow SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP qelrng_date "%b %d %Y" UTC)
string(TIMESTAMP qelrng_seconds "%s" UTC)
string(TIMESTAMP qelrng_date_time "%a %b %d %H:%M:%S UTC %Y" UTC)

set(QELRNG_SHORT_RELEASE "${PROJECT_VERSION}" CACHE STRING "Short release text (5 characters at most)")
set(QELRNG_LONG_RELEASE "${PROJECT_VERSION} ${qelrng_date}" CACHE STRING
    "Release text with build date (19 characters at most)")
set(QELRNG_BUILD_DATE "${qelrng_date}" CACHE STRING "Build date: month, day, year (11 characters)")
set(QELRNG_BUILD_TIME "${qelrng_seconds}" CACHE STRING "Build time in seconds since 1970-01-01 UTC")
set(QELRNG_BUILD_DATE_TIME "${qelrng_date_time}" CACHE STRING "Build date and time text")
set(QELRNG_LEGAL_NOTICE "Copyright (c) the qelrng developers. All rights reserved." CACHE STRING
    "Legal notice")
set(QELRNG_IMAGE_NAME "qelrng" CACHE STRING "Image name (11 characters at most)")
set(QELRNG_IMAGE_DESCRIPTION "qelrng random number engine and RXFREE" CACHE
    STRING "Image description (40 characters at most)")
set(QELRNG_HOTFIX "" CACHE STRING "Hot-fix number (39 characters at most)")
set(QELRNG_BUILD_TREE "qelrng-main" CACHE STRING "Name of the build tree")
set(QELRNG_BUILD_COMPONENT "rng" CACHE STRING "Build component code")
set(QELRNG_BUILD_ID "qelrng-${PROJECT_VERSION}" CACHE STRING "Build identifier")
set(QELRNG_PLATFORM "linux-x86_64" CACHE STRING "Platform code")
