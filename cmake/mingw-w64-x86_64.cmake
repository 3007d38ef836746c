# Cross-compiling RssMobbit.exe for 64-bit Windows with Debian's mingw-w64 toolchain. The posix
# thread model is chosen so that std::thread and std::mutex exist (the tests' loopback servers use
# them); its winpthread runtime is linked statically like the rest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOBBIT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOBBIT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOBBIT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MOBBIT_MINGW_PREFIX}-windres)
set(CMAKE_AR /usr/bin/${MOBBIT_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${MOBBIT_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${MOBBIT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A standalone executable: no libgcc, libstdc++ or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
