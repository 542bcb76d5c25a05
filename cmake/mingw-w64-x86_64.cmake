# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The programs are linked statically, so the .exe files need no DLLs beside them
# on a bare Windows. Tests run under Wine, through CTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix-thread variant: its C++ runtime has std::thread and std::mutex,
# which GoogleTest uses; with -static the thread library goes into the .exe too.
set(VEMRA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEMRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEMRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VEMRA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VEMRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(VEMRA_WINE NAMES wine64 wine)
if(VEMRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VEMRA_WINE})
endif()
