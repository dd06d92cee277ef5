# Optional sanitizer instrumentation for the whole build, for example
#   -DMORVANE_SANITIZERS="address;undefined"   (AddressSanitizer, LeakSanitizer, UBSan)
#   -DMORVANE_SANITIZERS=thread                (ThreadSanitizer)
# JUCE's module sources are compiled inside the plug-in target, so the flags go on every target
# of the build (directory-wide), not on our own targets alone: a sanitizer only sees what it
# instruments, and ThreadSanitizer reports false races on uninstrumented halves of a handshake.
# Include this before the first target is created.

set(MORVANE_SANITIZERS "" CACHE STRING
    "Sanitizers to build with, separated by semicolons: \"address;undefined\" or \"thread\"")

if(MORVANE_SANITIZERS)
    if("thread" IN_LIST MORVANE_SANITIZERS AND "address" IN_LIST MORVANE_SANITIZERS)
        message(FATAL_ERROR "MORVANE_SANITIZERS: thread and address cannot be combined")
    endif()

    list(JOIN MORVANE_SANITIZERS "," morvane_sanitizer_list)
    set(morvane_sanitizer_flags -fsanitize=${morvane_sanitizer_list} -fno-omit-frame-pointer)

    # Undefined behaviour aborts the run instead of printing a line and carrying on.
    if("undefined" IN_LIST MORVANE_SANITIZERS)
        list(APPEND morvane_sanitizer_flags -fno-sanitize-recover=undefined)
    endif()

    add_compile_options(${morvane_sanitizer_flags})
    add_link_options(${morvane_sanitizer_flags})

    # A plug-in module gets the sanitizer runtime from the instrumented program that loads it,
    # so its sanitizer symbols stay undefined when it is linked. JUCE links its wrappers with
    # --no-undefined; the later -z undefs relaxes that for these builds only. Deferred to the
    # end of the directory, when the plug-in's targets exist.
    function(morvane_allow_runtime_symbols_in_modules)
        get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)

        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)

            if(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
                target_link_options(${target} PRIVATE "LINKER:-z,undefs")
            endif()
        endforeach()
    endfunction()

    cmake_language(DEFER CALL morvane_allow_runtime_symbols_in_modules)

    message(STATUS "Morvane: building with ${morvane_sanitizer_flags}")
endif()
