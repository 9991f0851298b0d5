# The Windows player, cross-built by the normal build beside the Linux one
# (bin/tandril-player.exe and bin/zvpmp3.dll) when asked for with
# -DTANDRIL_WINDOWS_PLAYER=ON, MinGW-w64 g++ is installed and
# scripts/build-windows-deps has built the libraries for the current sources.
# Otherwise the build says how to get it and goes on without it.
# Off by default until the cross-built player has been linked and played
# under Wine on a machine with the libraries built.
option(TANDRIL_WINDOWS_PLAYER "Cross-build the Windows player when MinGW-w64 and its libraries are there" OFF)
set(TANDRIL_HAS_WINDOWS_PLAYER OFF)
if(TANDRIL_WINDOWS_PLAYER AND NOT TANDRIL_SANITIZE AND NOT TANDRIL_FUZZ)
  find_program(TANDRIL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  if(TANDRIL_MINGW_CXX)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-windows-deps --print-prefix
      OUTPUT_VARIABLE windows_deps RESULT_VARIABLE windows_deps_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT TANDRIL_MINGW_CXX)
    message(STATUS "Windows player: not built (MinGW-w64 g++ with posix threads is not installed)")
  elseif(NOT windows_deps_result EQUAL 0)
    message(STATUS "Windows player: not built (run scripts/build-windows-deps, then configure again)")
  else()
    message(STATUS "Windows player: built with the libraries in ${windows_deps}")
    set(TANDRIL_HAS_WINDOWS_PLAYER ON)
    include(ExternalProject)
    ExternalProject_Add(tandril-windows-player
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/windows
      CMAKE_ARGS
        -G Ninja
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/MinGW64Toolchain.cmake
        -DTANDRIL_WINDOWS_DEPS=${windows_deps}
        -DCMAKE_BUILD_TYPE=Release
        -DTANDRIL_WERROR=${TANDRIL_WERROR}
      BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2 --target tandril-player zvpmp3
      INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/bin/tandril-player.exe <BINARY_DIR>/bin/zvpmp3.dll
        ${CMAKE_BINARY_DIR}/bin/
      BUILD_ALWAYS ON)
  endif()
endif()
