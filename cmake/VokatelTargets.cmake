# The folders of src/ from the bottom up. A file includes headers of its own
# folder and of folders below it only; the four features are peers and never
# include each other, they meet in base's state or in hooks wired by app.
set(VOKATEL_LAYER_platform 0)
set(VOKATEL_LAYER_base 1)
set(VOKATEL_LAYER_mainwin 2)
set(VOKATEL_LAYER_books 3)
set(VOKATEL_LAYER_dialer 3)
set(VOKATEL_LAYER_appointments 3)
set(VOKATEL_LAYER_extras 3)
set(VOKATEL_LAYER_app 4)

# Refuses, when configuring, a file of the current folder that includes a
# header of its own layer's peers or of a layer above. Headers are scanned as
# well as sources; each folder is scanned once.
function(vokatel_check_layers)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  get_property(done GLOBAL PROPERTY VOKATEL_LAYERS_CHECKED)
  if("${CMAKE_CURRENT_SOURCE_DIR}" IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY VOKATEL_LAYERS_CHECKED "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT DEFINED VOKATEL_LAYER_${folder})
    message(FATAL_ERROR "src/${folder} has no place in the layers of cmake/VokatelTargets.cmake")
  endif()
  set(own ${VOKATEL_LAYER_${folder}})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" other "${line}")
      if(other STREQUAL folder OR NOT DEFINED VOKATEL_LAYER_${other})
        continue()
      endif()
      if(NOT VOKATEL_LAYER_${other} LESS own)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${f})
        message(FATAL_ERROR "${shown}: ${line}\n"
          "src/${folder} may include only folders below it: platform < base < mainwin < "
          "books | dialer | appointments | extras < app")
      endif()
    endforeach()
  endforeach()
endfunction()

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
  vokatel_check_layers()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LINKS})
endfunction()

# vokatel_ui_library(name SOURCES ... LINKS ...) — windows of one folder.
function(vokatel_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  vokatel_check_layers()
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
