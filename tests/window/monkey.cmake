# The window under random use, and the real program run with a scratch home.
# Included from this folder's CMakeLists.txt, after cpc_window_test().

cpc_window_test(test_monkey SOURCES test_monkey.cpp LIBS cpc::session_keeper)
# Only matters in a sanitizer build; elsewhere the runtimes are not there to
# read it. Leaks inside uninstrumented system libraries are suppressed by
# name in lsan.supp, never ours.
set_property(TEST test_monkey APPEND PROPERTY ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(TARGET Project1 AND TARGET cpc_firstpaint)
  add_test(NAME project1_writes_only_session
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/writes_only_session.sh
      $<TARGET_FILE:Project1> $<TARGET_FILE:cpc_firstpaint>)
  set_tests_properties(project1_writes_only_session PROPERTIES TIMEOUT 120)
endif()
