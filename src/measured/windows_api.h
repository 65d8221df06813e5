// The Windows API as the programs include it: without the min and max macros, which
// would break std::min, and without the parts they never use. Windows builds only.
#pragma once

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
