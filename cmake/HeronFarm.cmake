# Small helpers so that every subsystem folder is declared the same way. Each library is also
# reachable as heronfarm::<name>; name the libraries in LIBS that way, so that a misspelt or
# missing one stops the configuration instead of turning into a linker flag.

include(GoogleTest)

if(WIN32)
    # <windows.h> without the min and max macros, which break std::min and std::max.
    add_compile_definitions(NOMINMAX)
endif()

# Sources named *_posix.cpp build only on POSIX systems and *_win32.cpp only on Windows, so that a
# folder lists each adapter of a port once per system.
function(heronfarm_platform_sources out)
    if(WIN32)
        list(FILTER ARGN EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER ARGN EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

# Adds heronfarm::<name> for the library <name>.
function(heronfarm_alias name)
    add_library(heronfarm::${name} ALIAS ${name})
endfunction()

# heronfarm_core_library(<name> SOURCES ... [LIBS ...])
# A Qt-free static library; its headers are included as "<subsystem>/<file>.h".
function(heronfarm_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    heronfarm_platform_sources(sources ${ARG_SOURCES})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    heronfarm_alias(${name})
endfunction()

# heronfarm_ui_library(<name> SOURCES ... [LIBS ...])
# The Qt windows and adapters of a subsystem; skipped in a core-only build.
function(heronfarm_ui_library name)
    if(HERONFARM_CORE_ONLY)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    heronfarm_platform_sources(sources ${ARG_SOURCES})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_LIBS})
    heronfarm_alias(${name})
endfunction()

# heronfarm_embed_text_files(<target> HEADER <path under the include root> NAMESPACE <ns>
#                            FILES ...)
# Generates the header from the files at build time (see cmake/EmbedTextFiles.cmake) and lets
# <target> include it.
function(heronfarm_embed_text_files target)
    cmake_parse_arguments(ARG "" "HEADER;NAMESPACE" "FILES" ${ARGN})
    set(root ${CMAKE_CURRENT_BINARY_DIR}/embedded)
    set(header ${root}/${ARG_HEADER})
    list(TRANSFORM ARG_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(JOIN ARG_FILES "," file_list)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${header} -DNAMESPACE=${ARG_NAMESPACE}
                -DFILES=${file_list} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTextFiles.cmake
        DEPENDS ${ARG_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedTextFiles.cmake
        COMMENT "Embedding ${ARG_HEADER}"
        VERBATIM)
    target_sources(${target} PRIVATE ${header})
    target_include_directories(${target} PRIVATE ${root})
endfunction()

# heronfarm_core_test(<name> SOURCES ... LIBS ...): GoogleTest over core libraries only; each
# test case is its own ctest test.
function(heronfarm_core_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    heronfarm_platform_sources(sources ${ARG_SOURCES})
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        TEST_PREFIX ${name}.
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS core TIMEOUT 300)
endfunction()

# Shared by heronfarm_ui_test and heronfarm_wm_test: a GoogleTest program with a QApplication
# whose cases ctest lists when it starts (so the build needs no display), with their labels,
# extra properties and environment.
function(heronfarm_qt_test_program name)
    cmake_parse_arguments(ARG "" "EMULATOR" "SOURCES;LIBS;LABELS;PROPERTIES;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} heronfarm::qt_test_main Qt6::Test GTest::gmock)
    if(ARG_EMULATOR)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${ARG_EMULATOR})
    endif()
    gtest_discover_tests(${name}
        TEST_PREFIX ${name}.
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 600 ${ARG_PROPERTIES})
    # gtest_discover_tests passes each element of a list property on its own, so several labels
    # and an environment of several variables are set by a script that ctest runs after the cases
    # are listed.
    list(JOIN ARG_LABELS ";" labels)
    list(JOIN ARG_ENVIRONMENT ";" environment)
    set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment_script}
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
        "        LABELS \"${labels}\" ENVIRONMENT \"${environment}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

set(HERONFARM_WEBENGINE_TEST_ENVIRONMENT
    QTWEBENGINE_DISABLE_SANDBOX=1 "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox")

# heronfarm_ui_test(<name> [END_TO_END] SOURCES ... LIBS ...): GoogleTest with a QApplication,
# offscreen. END_TO_END adds the label e2e, for the whole program against the local service: the
# slowest ui tests, which the quick run (ctest --preset quick) leaves to the full one.
function(heronfarm_ui_test name)
    if(HERONFARM_CORE_ONLY)
        return()
    endif()
    cmake_parse_arguments(ARG "END_TO_END" "" "" ${ARGN})
    set(labels ui)
    if(ARG_END_TO_END)
        list(APPEND labels e2e)
    endif()
    heronfarm_qt_test_program(${name} ${ARG_UNPARSED_ARGUMENTS}
        LABELS ${labels}
        ENVIRONMENT QT_QPA_PLATFORM=offscreen ${HERONFARM_WEBENGINE_TEST_ENVIRONMENT})
endfunction()

# heronfarm_wm_test(<name> SOURCES ... LIBS ...): like heronfarm_ui_test, but each case runs on a
# fresh Xvfb display with the openbox window manager (tests/support/with-window-manager.sh), for
# what only a real window manager shows: frames, maximizing, stacking and keyboard focus.
function(heronfarm_wm_test name)
    if(HERONFARM_CORE_ONLY)
        return()
    endif()
    heronfarm_qt_test_program(${name} ${ARGN}
        EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/with-window-manager.sh
        # One at a time: a window manager starved by other tests drops requests, and what these
        # tests check is how the program copes with the window manager, not with the load.
        LABELS wm
        PROPERTIES RUN_SERIAL ON
        ENVIRONMENT ${HERONFARM_WEBENGINE_TEST_ENVIRONMENT})
endfunction()
