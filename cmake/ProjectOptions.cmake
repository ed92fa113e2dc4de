# Build settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# The compiler cache keys on paths relative to the checkout and leaves the working folder out of
# the key, so a clone in another folder (CI's) takes what an earlier build of another clone left;
# debug information then names the folder of the build that filled the cache. The sloppiness lets
# it cache the compiles that take a precompiled header (half of the build): without it each is
# refused, and every clean build compiles them all again.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(VX_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${VX_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VX_CCACHE_LAUNCHER})
endif()

# Qt's test library bakes the folders of each target into every compile of a Qt test, for its
# test-data lookup, which no test here uses; without them those compiles are the same in every
# clone, and another clone's build takes them from the compiler cache. Called once Qt is found.
function(vx_drop_qt_test_folders)
  if(TARGET Qt6::Test)
    get_target_property(defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS "${defs}")
  endif()
endfunction()

add_compile_options(-Wall -Wextra)
# Programs and libraries keep their debug information compressed: a build links some two hundred
# test programs, which would otherwise take some ten gigabytes of disk between them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(LINKER:--compress-debug-sections=zlib)
endif()
# VX_WERROR makes every warning an error (scripts/build, and so CI, builds with it), so the tree
# stays free of warnings. Other compilers' builds (the fuzz and sanitizer builds) leave it off.
option(VX_WERROR "Treat warnings as errors" OFF)
if(VX_WERROR)
  add_compile_options(-Werror)
endif()

# VX_SANITIZE=address,undefined builds everything with those sanitizers; any report ends the
# program, so a test that provokes one fails.
set(VX_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
if(VX_SANITIZE)
  add_compile_options(-fsanitize=${VX_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VX_SANITIZE})
  # Leaks of the system's libraries (the font configuration Qt loads once) are not ours.
  # The sanitizer's dlopen stands between a program and the loader, which then searches the
  # sanitizer's run path in place of the program's: a library loaded by name alone (a feed
  # library outside a test's root folder) is found through the library path instead.
  set(VX_TEST_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp"
      "LD_LIBRARY_PATH=${CMAKE_BINARY_DIR}/root/bin")
endif()
# VX_FUZZ (clang) builds the fuzz targets as libFuzzer programs and every library with the
# coverage they need (scripts/fuzz does this in a build folder of its own).
option(VX_FUZZ "Build the fuzz targets for libFuzzer" OFF)
if(VX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The test and benchmark programs are linked without debug information unless VX_TEST_DEBUG_INFO
# is on: each links most of the libraries, and two hundred copies of their debug information
# would fill gigabytes of disk. Their symbols stay, so a failure's backtrace names its functions.
option(VX_TEST_DEBUG_INFO "Keep debug information in the test and benchmark programs" OFF)
function(vx_strip_test_debug_info target)
  if(NOT VX_TEST_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE LINKER:--strip-debug)
  endif()
endfunction()

# vx_test(NAME [QT] SOURCES... LIBS ...) : one GoogleTest program registered with CTest.
# Test programs build without optimisation: their own code is thin (what they test lives in the
# libraries, built optimised) and their sources are half of the build. They share a precompiled
# header of GoogleTest; QT marks a test of Qt code, whose header holds the Qt classes as well
# (a test linking the Qt test main or a Qt module is one anyway). Qt tests run on the offscreen
# platform so no display is needed.
function(vx_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  if("${T_LIBS}" MATCHES "(^|;)(vx_qt_test_main|Qt6::[A-Za-z]+)(;|$)")
    set(T_QT ON)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # -fPIC as Qt's modules ask of their users, so a test that reaches Qt through a library
  # compiles with the same code model as the others and takes the same header.
  target_compile_options(${name} PRIVATE -O0 -fPIC)
  if(T_QT)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    vx_use_test_pch(${name} vx_qt_test_pch)
  else()
    vx_use_test_pch(${name} vx_test_pch)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  vx_strip_test_debug_info(${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set(env "QT_QPA_PLATFORM=offscreen;VX_SOURCE_DIR=${CMAKE_SOURCE_DIR};VX_ROOT_DIR=${VX_ROOT_DIR}")
  if(VX_TEST_SANITIZER_ENV)
    list(APPEND env ${VX_TEST_SANITIZER_ENV})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# The precompiled headers of the tests are made by test programs of their own (an empty main
# built exactly as a test is), since a header is only taken by a compile with the same options.
# C sources of a test (a header checked from C) go without.
function(vx_use_test_pch target host)
  if(NOT TARGET ${host})
    set(main ${CMAKE_BINARY_DIR}/${host}.cpp)
    if(NOT EXISTS ${main})
      file(WRITE ${main} "// precompiled test headers\nint main() { return 0; }\n")
    endif()
    add_executable(${host} ${main})
    target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(${host} PRIVATE -O0 -fPIC)
    set_target_properties(${host} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(headers <gtest/gtest.h> <algorithm> <cstdint> <filesystem> <fstream> <functional> <map>
      <memory> <optional> <sstream> <string> <vector>)
    if(host STREQUAL "vx_qt_test_pch")
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
      list(APPEND headers
        <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QTimer>
        <QtGui/QColor> <QtGui/QFont> <QtGui/QPainter> <QtGui/QImage>
        <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QPushButton>
        <QtWidgets/QLineEdit> <QtWidgets/QLayout> <QtWidgets/QApplication>)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# vx_bench(NAME SOURCES... LIBS ...) : a Google Benchmark program. Its figures come from a full
# run of its own; CTest runs it once in its short form as the test NAME_short (label "bench",
# cmake/RunBench.cmake), so a benchmark that no longer runs to its end, or leaves files behind,
# fails the tests.
function(vx_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  vx_strip_test_debug_info(${name})
  add_test(NAME ${name}_short
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -P ${PROJECT_SOURCE_DIR}/cmake/RunBench.cmake)
  set(env "QT_QPA_PLATFORM=offscreen")
  if(VX_TEST_SANITIZER_ENV)
    list(APPEND env ${VX_TEST_SANITIZER_ENV})
  endif()
  set_tests_properties(${name}_short PROPERTIES ENVIRONMENT "${env}" LABELS bench)
endfunction()

# Qt libraries share one precompiled header of the Qt classes they use most. A target takes it
# with vx_use_qt_pch(target); it must link Qt6::Widgets and build with the same options (the
# compiler ignores a header built otherwise, and -Winvalid-pch says so). Definitions of its own
# are fine as long as the Qt headers do not read them.
function(vx_use_qt_pch target)
  if(NOT TARGET vx_qt_pch)
    if(NOT EXISTS ${CMAKE_BINARY_DIR}/vx_qt_pch.cpp)
      file(WRITE ${CMAKE_BINARY_DIR}/vx_qt_pch.cpp "// precompiled Qt headers\n")
    endif()
    add_library(vx_qt_pch STATIC ${CMAKE_BINARY_DIR}/vx_qt_pch.cpp)
    target_link_libraries(vx_qt_pch PUBLIC Qt6::Widgets)
    target_precompile_headers(vx_qt_pch PRIVATE
      <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QTimer>
      <QtGui/QColor> <QtGui/QFont> <QtGui/QPainter> <QtGui/QImage>
      <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QPushButton>
      <QtWidgets/QLineEdit> <QtWidgets/QLayout> <QtWidgets/QApplication>
      <string> <vector> <memory>)
  endif()
  target_precompile_headers(${target} REUSE_FROM vx_qt_pch)
endfunction()
