# Cross-builds the Windows program with Debian's mingw-w64 (the posix thread
# model, so std::thread and std::mutex work) and runs what it builds, the
# tests included, through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(upcbars_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${upcbars_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${upcbars_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${upcbars_mingw}-windres)

# Libraries, headers and packages come from the Windows sysroot only; the
# programs the build runs (windres, python3, the Wine wrapper) are the build
# machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${upcbars_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads linked in, so that each .exe runs by
# itself and imports nothing beyond the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Every program built here runs under Wine through our wrapper, which gives it
# the build tree's one prepared prefix and a quiet, display-free environment.
get_filename_component(upcbars_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${upcbars_source_dir}/tests/wine/run)
