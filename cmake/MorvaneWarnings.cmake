# JUCE's recommended warnings, as errors, for our own code only. JUCE's module sources are
# compiled inside the plug-in target and its headers are included as system headers, so
# their warnings stay out of -Werror.
get_target_property(MORVANE_WARNING_FLAGS juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
list(APPEND MORVANE_WARNING_FLAGS -Werror)

# Applies the warnings to source files of the plug-in target, whose other sources are JUCE's.
function(morvane_own_sources)
    set_source_files_properties(${ARGN} DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES COMPILE_OPTIONS "${MORVANE_WARNING_FLAGS}")
endfunction()

# Applies the warnings to a whole target that holds only our code (tests, benchmarks, fuzzers).
function(morvane_own_target target)
    target_compile_options(${target} PRIVATE ${MORVANE_WARNING_FLAGS})
endfunction()
