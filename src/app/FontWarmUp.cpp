#include "FontWarmUp.h"

#include <QtGlobal>

#if defined(TALIRO_FONTCONFIG) && !defined(Q_OS_WIN)
#include <fontconfig/fontconfig.h>
#define TALIRO_READ_FONTS_AHEAD 1
#endif

FontWarmUp::FontWarmUp() {
#ifdef TALIRO_READ_FONTS_AHEAD
    // The toolkit's font database starts from the same call; fontconfig
    // keeps one configuration for the whole process, safely across threads.
    reading_ = std::thread([] { FcInit(); });
#endif
}

void FontWarmUp::wait() {
    if (reading_.joinable())
        reading_.join();
}
