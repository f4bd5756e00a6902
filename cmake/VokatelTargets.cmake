# vokatel_core_library(name SOURCES ... LINKS ...)
# A core library links Qt6::Core only. Widgets and Gui headers are not on its
# include path; the prefixed form (<QtWidgets/...>) would still be found, so the
# sources are scanned for it here and the configure step refuses it.
function(vokatel_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  foreach(src IN LISTS ARG_SOURCES)
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${src} bad REGEX "#[ \t]*include[ \t]*[<\"](QtWidgets|QtGui|QtPrintSupport)/")
    if(bad)
      message(FATAL_ERROR "${name}: ${src} includes a GUI header; core code links Qt6::Core only")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LINKS})
endfunction()

# vokatel_ui_library(name SOURCES ... LINKS ...) — windows of one folder.
function(vokatel_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_LINKS})
endfunction()

# vokatel_test(name SOURCES ... LINKS ... [LABELS ...]) — one GoogleTest executable run by CTest.
function(vokatel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} test_support GTest::gtest GTest::gtest_main)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${labels}"
    DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests() cuts a list value of PROPERTIES apart, so the
  # sanitizers' environment goes on the discovered tests by a file that CTest
  # reads after the one that adds them.
  if(VOKATEL_TEST_ENVIRONMENT)
    set(hook "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
    file(WRITE "${hook}"
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
      "    ENVIRONMENT_MODIFICATION [==[${VOKATEL_TEST_ENVIRONMENT}]==])\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${hook}")
  endif()
endfunction()
