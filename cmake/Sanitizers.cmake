# VOKATEL_SANITIZE builds every target with AddressSanitizer (with its leak
# checker) and UndefinedBehaviorSanitizer. Undefined behaviour aborts instead
# of printing and going on, so a report fails the test that caused it.
option(VOKATEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VOKATEL_SANITIZE)
  set(VOKATEL_SANITIZE_FLAGS
    -fsanitize=address,undefined
    -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  # Without optimisation: the instrumented code builds in half the time it
  # takes at -O2, and a report names the line that did it whatever the build
  # type. Line tables (-g1) are all a report needs, and build faster than full
  # debug information. Comes after the build type's flags, so it wins.
  add_compile_options(${VOKATEL_SANITIZE_FLAGS} -O0 -g1)
  add_link_options(${VOKATEL_SANITIZE_FLAGS})
  # The run-time options of scripts/test as ENVIRONMENT_MODIFICATION entries,
  # which vokatel_test() and each add_test() put on their tests: a plain ctest
  # run then checks the same (the leaks of libraries we do not build are
  # suppressed; a stack use after return is found).
  set(VOKATEL_TEST_ENVIRONMENT
    "ASAN_OPTIONS=set:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=set:halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0")
endif()
