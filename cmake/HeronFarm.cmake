# Small helpers so that every subsystem folder is declared the same way.

# heronfarm_core_library(<name> SOURCES ... [LIBS ...])
# A Qt-free static library; its headers are included as "<subsystem>/<file>.h".
function(heronfarm_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# heronfarm_ui_library(<name> SOURCES ... [LIBS ...])
# The Qt windows and adapters of a subsystem; skipped in a core-only build.
function(heronfarm_ui_library name)
    if(HERONFARM_CORE_ONLY)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_LIBS})
endfunction()

# heronfarm_core_test(<name> SOURCES ... LIBS ...): GoogleTest over core libraries only.
function(heronfarm_core_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS core TIMEOUT 300)
endfunction()

# heronfarm_ui_test(<name> SOURCES ... LIBS ...): GoogleTest with a QApplication, offscreen.
function(heronfarm_ui_test name)
    if(HERONFARM_CORE_ONLY)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} heronfarm_qt_test_main Qt6::Test GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ui TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox")
endfunction()
