# Debian's JUCE leaves out the codecs and image libraries that upstream JUCE bundles;
# the system's own copies take their place.
pkg_check_modules(MORVANE_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib)

add_library(morvane_system_libraries INTERFACE)
add_library(morvane::system_libraries ALIAS morvane_system_libraries)
target_link_libraries(morvane_system_libraries INTERFACE PkgConfig::MORVANE_CODECS)
