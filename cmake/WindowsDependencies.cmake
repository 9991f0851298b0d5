# The Windows player's libraries: static builds from scripts/build-windows-deps
# in TANDRIL_WINDOWS_DEPS, zlib from Debian's MinGW package, and the system
# libraries of Windows. The targets carry the names the Linux build gives
# them, so src/ links the same way on both.
if(NOT TANDRIL_WINDOWS_DEPS OR NOT EXISTS ${TANDRIL_WINDOWS_DEPS}/.complete)
  message(FATAL_ERROR "TANDRIL_WINDOWS_DEPS must name a folder scripts/build-windows-deps has finished")
endif()
set(deps ${TANDRIL_WINDOWS_DEPS})
find_package(Threads REQUIRED)

# Everything linked in and stripped: the program needs no DLL of MinGW's
# runtime beside it and carries no debug information.
add_link_options(-static -static-libgcc -static-libstdc++ -s)
add_compile_options(-O2)
# MinGW-w64's time.h declares localtime_r and gmtime_r only on request.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)

function(tandril_windows_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES;SYSTEM" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(lib IN LISTS arg_LIBS)
    set(path ${deps}/lib/lib${lib}.a)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${path} is missing: rebuild with scripts/build-windows-deps")
    endif()
    list(APPEND paths ${path})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${paths};${arg_SYSTEM}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

tandril_windows_library(irrlicht::irrlicht LIBS Irrlicht png16 jpeg INCLUDES ${deps}/include/irrlicht
  DEFINES _IRR_STATIC_LIB_ SYSTEM z opengl32 d3dx9 gdi32 user32 winmm)
tandril_windows_library(PkgConfig::OPENAL LIBS OpenAL32 INCLUDES ${deps}/include DEFINES AL_LIBTYPE_STATIC
  SYSTEM ole32 winmm avrt)
tandril_windows_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES ${deps}/include)
tandril_windows_library(PkgConfig::OPENMPT LIBS openmpt INCLUDES ${deps}/include)
tandril_windows_library(PkgConfig::MPG123 LIBS mpg123 INCLUDES ${deps}/include SYSTEM shlwapi)
tandril_windows_library(PkgConfig::ODE LIBS ode_doubles INCLUDES ${deps}/include)
tandril_windows_library(PkgConfig::FREETYPE LIBS freetype INCLUDES ${deps}/include/freetype2)
# Font files are found in the Windows fonts folder, without fontconfig.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
# The platform files reach the command line, the registry and the module
# file name through these.
add_library(tandril::win32 INTERFACE IMPORTED GLOBAL)
set_target_properties(tandril::win32 PROPERTIES INTERFACE_LINK_LIBRARIES "shell32;advapi32;kernel32")

# JSON for Modern C++ is headers only: the host's copy, without the rest of
# the host's include folder, whose headers are Linux's.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)
